/*
 * Lists the machines, or what one machine has under a path, and hands the items out one by one. A
 * call to browse replaces the listing and nextItem walks through it, while rewind starts the walk
 * again without a new listing. Exceptions in listing or describing become result codes, and the
 * memory for an item's name and value passes to the caller.
 */
#include "interfaces/Browser.h"

#include <memory>

#include "kq/vel/DLLAlloc.h"
#include "kq/vel/osdep/HostName.h"
#include "kq/vel/osdep/SysString.h"
#include "network/Guarded.h"
#include "network/browser/BrowserListing.h"

namespace kq::net {
namespace {

constexpr std::u16string_view kRoot = uR"(\\)";

HResult ListMachines(BrowserListing& listing) {
  vel::Vector<vel::WideString> registered;
  if (!KTP_GetBrowserMachines(&registered)) return hresult::kFail;
  const vel::WideString local = vel::osdep::GetLocalHostName(false);
  // The local machine comes first and is skipped among the registered ones, so it is listed once
  // whether or not it is registered.
  listing.push_back({BrowseKind::Machine, local, VarData()});
  for (const vel::WideString& machine : registered)
    if (machine != local) listing.push_back({BrowseKind::Machine, machine, VarData()});
  return hresult::kOk;
}

HResult List(ISession& session, std::u16string_view path, BrowserListing& listing) {
  if (path == kRoot) return ListMachines(listing);
  if (!path.starts_with(kRoot)) return hresult::kInvalidPath;
  path.remove_prefix(kRoot.size());
  if (path.ends_with(u'\\')) path.remove_suffix(1);

  const std::u16string_view machine = path.substr(0, path.find(u'\\'));
  if (machine.empty()) return hresult::kInvalidPath;
  // With the machine alone, as in "host", the rest would start at 5 in a text of 4, where substr
  // throws; the limit makes it empty.
  return FetchListing(session, machine, path.substr(std::min(machine.size() + 1, path.size())),
                      listing);
}

// Stores the value as the last step that can fail, so that nothing has to be taken back.
void FillValue(const VarData& value, uint32_t fields, BrowseItem& item) {
  // Type and format are filled in regardless, but the mask names only those that were asked for.
  item.valueType = static_cast<uint16_t>(value.type());
  item.numberFormat = static_cast<uint16_t>(value.numberFormat());
  item.mask |= fields & (BrowseItem::ValueType | BrowseItem::NumberFormat);
  if (!(fields & BrowseItem::Value)) return;

  const uint32_t size = value.serializedSize(VarData::kCompact);
  // Owns the block until the item takes it, so that an exception while serializing frees it.
  std::unique_ptr<uint8_t, void (*)(void*)> bytes(static_cast<uint8_t*>(vel::DLLAlloc(size)),
                                                  vel::DLLFree);
  uint8_t* cursor = bytes.get();
  value.serializeFramed(cursor, cursor + size, size, VarData::kCompact);
  item.value = bytes.release();
  item.valueLength = size;
  item.mask |= BrowseItem::Value;
}

BrowseItem Describe(const BrowserEntry& entry, uint32_t fields) {
  vel::osdep::SysString name;
  if (fields & BrowseItem::Name) {
    // The name is held here until the end, so it is freed if filling in the value throws.
    name.reset(platform::AllocComString(entry.name));
    if (!name) throw std::bad_alloc();
  }
  BrowseItem item{};
  // The value's own bits are left out, since FillValue adds them and runs for variables alone. For
  // other kinds they stay unset even if asked for.
  item.mask = fields & (BrowseItem::Name | BrowseItem::Flags | BrowseItem::Kind);
  item.kind = entry.kind;
  if (entry.kind == BrowseKind::Variable) {
    item.flags = BrowseItem::kLeafFlag;
    FillValue(entry.value, fields, item);
  }
  item.name = name.release();
  return item;
}

// A listing is whole when `browse` returns, so there is never anything to tell a receiver.
class Browser final : public ComObject<IQuarnBrowser> {
 public:
  explicit Browser(ComPtr<ISession> session) : session_(std::move(session)) {}

  HResult browse(const char16_t* path) override {
    if (!path) return hresult::kInvalidPointer;
    listing_.clear();
    next_ = 0;
    const HResult result = GuardedHResult([&] { return List(*session_, path, listing_); });
    // A fetch may have added items before it failed, and none of them may be handed out.
    if (Failed(result)) listing_ = {};  // The room too, which a listing of many items took.
    return result;
  }

  HResult rewind() override {
    next_ = 0;
    return hresult::kOk;
  }

  HResult nextItem(uint32_t fields, BrowseItem* item) override {
    if (!item) return hresult::kInvalidPointer;
    // The end of the listing, or an empty one, leaves the caller's item untouched.
    if (next_ == listing_.size()) return hresult::kFail;
    return GuardedHResult([&] {
      *item = Describe(listing_[next_], fields);
      // Moves on only after the item was described, so that a call that ran out of memory can be
      // repeated for the same item.
      ++next_;
      return hresult::kOk;
    });
  }

 private:
  const ComPtr<ISession> session_;
  BrowserListing listing_;
  size_t next_ = 0;
};

}  // namespace
}  // namespace kq::net

bool NewQuarnBrowser(kq::IUnknown* session, kq::IQuarnBrowserReceiver*,
                     kq::IQuarnBrowser** browser) {
  using namespace kq;
  if (!session || !browser) return false;
  *browser = nullptr;
  ComPtr<net::ISession> sockets;
  // The session has to offer ISession, through which listings are fetched; for one that doesn't,
  // the caller gets false and a null browser.
  if (Failed(Query(*session, sockets))) return false;
  *browser = new (std::nothrow) net::Browser(std::move(sockets));
  return *browser != nullptr;
}
