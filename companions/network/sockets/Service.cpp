#include "network/sockets/Service.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "interfaces/Sockets.h"
#include "kq/vel/osdep/ReleaseAssert.h"
#include "network/sockets/AsioLoop.h"
#include "network/wire/Settings.h"

namespace kq::net {
namespace {

// A setting that is no port leaves the session without an engine, as if none ran, so that all that
// needs none still works. The report goes where the machine shows unexpected conditions, once in a
// process, since every start of the library reads the setting again.
std::optional<uint16_t> ClientPort() {
  try {
    return wire::EnginePort();
  } catch (const std::invalid_argument& error) {
    static std::once_flag reported;
    std::call_once(reported, [&] {
      const std::string report = error.what() + std::string(", so no engine can be reached");
      vel::osdep::ReleaseAssertFailed(nullptr, report.c_str(), __FILE__, __LINE__);
    });
    return std::nullopt;
  }
}

// The settings, as they were when it was made.
class Session final : public ComObject<ISession> {
 public:
  std::shared_ptr<EventLoop> newLoop() override { return std::make_shared<AsioLoop>(port_); }

 private:
  const std::optional<uint16_t> port_ = ClientPort();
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
