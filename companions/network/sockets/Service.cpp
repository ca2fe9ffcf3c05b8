#include "network/sockets/Service.h"

#include <mutex>
#include <vector>

#include "interfaces/Sockets.h"
#include "network/sockets/AsioLoop.h"
#include "network/wire/Settings.h"

namespace kq::net {
namespace {

// The settings, as they were when it was made.
class Session final : public ComObject<ISession> {
 public:
  std::shared_ptr<EventLoop> newLoop() override { return std::make_shared<AsioLoop>(port_); }

 private:
  const uint16_t port_ = wire::EnginePort();
};

ComPtr<ISession> TryNewSession() noexcept {
  try {
    return MakeComObject<Session>();
  } catch (...) {
    return nullptr;
  }
}

// Null and empty while the service is stopped. Plain pointers, so that nothing is destroyed under
// the running threads of a program that exits without stopping it.
using Users = std::vector<std::weak_ptr<ServiceUser>>;
std::mutex serviceMutex;
ISession* serviceSession = nullptr;  // Guarded by serviceMutex.
Users* serviceUsers = nullptr;       // Guarded by serviceMutex.

}  // namespace
}  // namespace kq::net

using namespace kq;
using namespace kq::net;

void StartQuarnSockets() {
  const std::lock_guard lock(serviceMutex);
  if (!serviceSession) serviceSession = TryNewSession().detach();
}

void StopQuarnSockets() {
  std::unique_lock lock(serviceMutex);
  const auto session = ComPtr<ISession>::adopt(std::exchange(serviceSession, nullptr));
  const std::unique_ptr<Users> users(std::exchange(serviceUsers, nullptr));
  lock.unlock();
  if (!users) return;
  for (const auto& weakUser : *users)
    if (const auto user = weakUser.lock()) user->shutDown();
}

bool JoinQuarnSockets(const std::weak_ptr<ServiceUser>& user, ISession** session) try {
  const std::lock_guard lock(serviceMutex);
  if (!serviceSession) return false;
  if (!serviceUsers) serviceUsers = new Users;
  serviceUsers->push_back(user);
  *session = ComPtr<ISession>(serviceSession).detach();
  return true;
} catch (...) {
  return false;
}

bool NewQuarnSession(IUnknown** session) {
  if (!session) return false;
  *session = TryNewSession().detach();
  return *session != nullptr;
}
