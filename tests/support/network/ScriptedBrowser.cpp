#include "support/network/ScriptedBrowser.h"

#include <algorithm>

#include "platform/Memory.h"

namespace kq::test {
namespace {

class Browser final : public ComObject<IQuarnBrowser> {
 public:
  explicit Browser(IQuarnBrowserReceiver* receiver) : receiver_(receiver) { ++script_.browsers; }
  ~Browser() override { --script_.browsers; }

  HResult browse(const char16_t* path) override {
    next_ = 0;
    return script_.onBrowse(path);
  }

  HResult rewind() override { return hresult::kNotImplemented; }

  HResult nextItem(uint32_t fields, BrowseItem* item) override {
    script_.fieldsAskedLast = fields;
    if (next_ == script_.listing.size()) return hresult::kFail;
    const ScriptedEntry& entry = script_.listing[next_++];
    item->mask = entry.fields & fields;
    item->flags = entry.flags;
    item->kind = entry.kind;
    item->valueType = entry.valueType;
    item->numberFormat = entry.numberFormat;

    item->furtherText = platform::AllocComString(u"never asked for");
    if (!item->furtherText) return hresult::kOutOfMemory;
    if (item->mask & BrowseItem::Name) {
      item->name = platform::AllocComString(entry.name);
      if (!item->name) return hresult::kOutOfMemory;
    }
    if (item->mask & BrowseItem::Value) {
      item->value = static_cast<uint8_t*>(platform::TaskAlloc(entry.value.size()));
      if (!item->value) return hresult::kOutOfMemory;
      item->valueLength = static_cast<uint32_t>(entry.value.size());
      std::ranges::copy(entry.value, item->value);
    }
    return entry.result;
  }

 private:
  ScriptedBrowser& script_ = ScriptedBrowser::instance();
  const ComPtr<IQuarnBrowserReceiver> receiver_;
  size_t next_ = 0;
};

}  // namespace

ScriptedBrowser& ScriptedBrowser::instance() {
  static auto& script = *new ScriptedBrowser;
  return script;
}

void ScriptedBrowser::reset() {
  refusesBrowser = refusesMachines = false;
  onCreate = [](auto&) {};
  onBrowse = [](auto) { return hresult::kOk; };
  listing.clear();
  machines.clear();
  fieldsAskedLast = 0;
}

}  // namespace kq::test

using namespace kq;
using kq::test::ScriptedBrowser;

bool NewQuarnBrowser(IUnknown* session, IQuarnBrowserReceiver* receiver, IQuarnBrowser** browser) {
  ScriptedBrowser& script = ScriptedBrowser::instance();
  script.onCreate(*receiver);
  if (!session || script.refusesBrowser) return false;
  *browser = MakeComObject<test::Browser>(receiver).detach();
  return true;
}

bool KTP_RegisterBrowserMachine(const char16_t* machine) {
  ScriptedBrowser& script = ScriptedBrowser::instance();
  if (!script.refusesMachines) script.machines.emplace_back(machine);
  return !script.refusesMachines;
}

bool KTP_UnregisterBrowserMachine(const char16_t* machine) {
  ScriptedBrowser& script = ScriptedBrowser::instance();
  return !script.refusesMachines && std::erase(script.machines, machine) != 0;
}

bool KTP_GetBrowserMachines(vel::Vector<vel::WideString>* machines) {
  const ScriptedBrowser& script = ScriptedBrowser::instance();
  if (script.refusesMachines) return false;
  for (const std::u16string& machine : script.machines) machines->emplace_back(machine);
  return true;
}
