#pragma once

#include <cstdint>
#include <vector>

#include "interfaces/HResult.h"
#include "kq/vel/StringBase.h"
#include "network/sockets/EventLoop.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::net {

struct ListingEntry {
  uint16_t kind;  // A BrowseKind.
  vel::WideString name;
  VarData value;
};
using Listing = std::vector<ListingEntry>;

// Asks the machine's engine what lies below `path`, on a connection and a thread that last for this
// call. `listing` is complete only after a success.
HResult FetchListing(ISession& session, const vel::WideString& machine, const vel::WideString& path,
                     Listing& listing);

}  // namespace kq::net
