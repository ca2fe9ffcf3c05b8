#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "client/HandleTable.h"
#include "client/browser/BrowseRecord.h"
#include "hoskel.h"
#include "interfaces/Browser.h"
#include "interfaces/Unknown.h"

namespace kq::client {

// A browser of the network layer, with its session. The layer may keep it as its receiver, and call
// that on any thread, for as long as it likes; all else is guarded by the handle's lock.
class QuarnBrowser final : public ComObject<IQuarnBrowserReceiver> {
 public:
  // This object and the layer's hold each other, so letting go takes more than a Release.
  struct Disposer {
    void operator()(QuarnBrowser* browser) const noexcept;
  };
  using Owner = std::unique_ptr<QuarnBrowser, Disposer>;

  static Owner create();

  // Null or empty for the list of machines.
  void browse(const char* path);
  // Nothing when the listing is at its end.
  std::optional<ListedItem> nextItem(bool withValue);

  HResult OnBrowseNotify() override { return hresult::kOk; }

 private:
  QuarnBrowser() = default;
  ~QuarnBrowser() override = default;

  void dispose() noexcept;

  ComPtr<IUnknown> session_;
  ComPtr<IQuarnBrowser> browser_;
};

using BrowserHandles =
    HandleTable<QRBBrowser, QuarnBrowser::Owner, kBrowserTag, QRBErrorInvalidBrowserHandle>;

// The browser, locked for as long as the result lives.
inline BrowserHandles::Locked CheckBrowserHandle(QRBBrowser handle) {
  return BrowserHandles::Locked(handle);
}

}  // namespace kq::client
