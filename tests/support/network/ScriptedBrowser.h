#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "interfaces/Browser.h"

// Takes the place of HXBROW: every path has the listing that the test has written down.
namespace kq::test {

struct ScriptedEntry {
  std::u16string name = u"item";
  uint16_t kind = BrowseKind::Variable;
  uint16_t flags = 0;
  // The fields that it has. The other numbers are filled in all the same, to be ignored.
  uint32_t fields = BrowseItem::Name | BrowseItem::Flags | BrowseItem::Kind;
  uint16_t valueType = 0;
  uint16_t numberFormat = 0;
  std::vector<uint8_t> value = {};
  HResult result = hresult::kOk;
};

struct ScriptedBrowser {
  static ScriptedBrowser& instance();
  // Forgets what earlier tests set, whose callbacks may have captured what is gone.
  void reset();

  // Set these while no other thread is in the library.
  bool refusesBrowser = false;
  // Each of these is given the browser library's argument.
  std::function<void(IQuarnBrowserReceiver&)> onCreate = [](auto&) {};
  std::function<HResult(const char16_t*)> onBrowse = [](auto) { return hresult::kOk; };
  std::vector<ScriptedEntry> listing;
  bool refusesMachines = false;  // The three functions for machines fail.
  std::vector<std::u16string> machines;

  std::atomic<int> browsers = 0;  // Those that are alive.
  std::atomic<uint32_t> fieldsAskedLast = 0;
};

}  // namespace kq::test
