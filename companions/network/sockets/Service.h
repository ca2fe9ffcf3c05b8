#pragma once

#include <memory>

#include "interfaces/Export.h"
#include "interfaces/Unknown.h"
#include "network/sockets/EventLoop.h"

// What HXSOCK offers HXREALT and HXBROW, with the loops and sockets that a session makes. Asio
// keeps state of its own in each module that uses it, so on the client's side it stays behind these
// interfaces, in HXSOCK alone.
namespace kq::net {

// What NewQuarnSession makes.
class ISession : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0x7B1C54E2, 0x0D6A, 0x4F39, {0x9E, 0x57, 0x2A, 0xC4, 0x81, 0x6B, 0xD3, 0x0F}};

  virtual std::shared_ptr<EventLoop> newLoop() = 0;
};

class ServiceUser {
 public:
  // Called by StopQuarnSockets.
  virtual void shutDown() noexcept = 0;

 protected:
  ~ServiceUser() = default;
};

}  // namespace kq::net

// The started service's session, with one reference, for a user that is to end with the service.
HOSKEL_EXPORT bool JoinQuarnSockets(const std::weak_ptr<kq::net::ServiceUser>& user,
                                    kq::net::ISession** session);
