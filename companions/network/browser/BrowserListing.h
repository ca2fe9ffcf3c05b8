#pragma once

#include <cstdint>
#include <vector>

#include "interfaces/HResult.h"
#include "kq/vel/StringBase.h"
#include "network/sockets/Service.h"
#include "network/wire/Messages.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::net {

// What a browser hands out, one entry at a time: the registered machines, or what an engine sent.
struct BrowserEntry {
  uint16_t kind;  // A BrowseKind.
  vel::WideString name;
  VarData value;
};
using BrowserListing = std::vector<BrowserEntry>;

// What one listing may hold, so that no engine can make a caller take memory without end. A folder
// may hold a value of the largest size that the wire carries, and many small ones besides.
constexpr size_t kMostListingEntries = 1 << 20;
constexpr size_t kMostListingBytes = 2 * size_t{wire::kMaxValueSize};  // Of names and values.

// Asks the machine's engine what lies below `path`, on a connection and a thread that last for this
// call. `listing` is complete only after a success. A listing beyond the limits above fails with
// kCacheOverflow, and one that isn't whole 30 s after the call with kTimedOut.
HResult FetchListing(ISession& session, const vel::WideString& machine, const vel::WideString& path,
                     BrowserListing& listing);

}  // namespace kq::net
