/*
 * Wraps a browser of the network layer together with the session it runs in. Creation builds the
 * session first and then the browser, which is given this object as its receiver; disposal undoes
 * that cycle. Browsing sets the path, after which items are fetched one at a time until the layer
 * reports the end.
 */
#include "client/browser/QuarnBrowser.h"

#include "client/Errors.h"
#include "client/Names.h"
#include "interfaces/Sockets.h"

namespace kq::client {
namespace {

constexpr char kNetworkRoot[] = R"(\\)";

constexpr uint32_t kPlainFields = BrowseItem::Name | BrowseItem::Flags | BrowseItem::Kind;
constexpr uint32_t kValueFields =
    BrowseItem::ValueType | BrowseItem::NumberFormat | BrowseItem::Value;

}  // namespace

// Resetting the members first lets go of the layer's objects; Release then gives up the owner's
// own count. The object itself may live on while the layer still holds it.
void QuarnBrowser::Disposer::operator()(QuarnBrowser* browser) const noexcept {
  browser->dispose();
  browser->Release();
}

QuarnBrowser::Owner QuarnBrowser::create() {
  // Whole and counted before the layer sees it, since the layer may keep it even when it fails.
  Owner self(new QuarnBrowser);
  Require(NewQuarnSession(self->session_.put()), QRBErrorUnexpected);
  // Success without a browser counts as failure too. On a throw, self goes through the Disposer,
  // which also copes with members that are still empty.
  Require(NewQuarnBrowser(self->session_.get(), self.get(), self->browser_.put()) && self->browser_,
          QRBErrorUnexpected);
  return self;
}

void QuarnBrowser::browse(const char* path) {
  const vel::WideString widePath(IsNullOrEmpty(path) ? kNetworkRoot : path);
  ThrowIfFailed(browser_->browse(widePath.c_str()));
}

std::optional<ListedItem> QuarnBrowser::nextItem(bool withValue) {
  BrowseRecord record;
  const HResult result =
      browser_->nextItem(withValue ? kPlainFields | kValueFields : kPlainFields, record.put());
  // The layer's plain failure code marks the end of the listing, so it must be tested before
  // ThrowIfFailed would turn it into an error.
  if (result == hresult::kFail) return std::nullopt;
  ThrowIfFailed(result);
  return record.read(withValue);
}

void QuarnBrowser::dispose() noexcept {
  browser_.reset();
  session_.reset();
}

}  // namespace kq::client
