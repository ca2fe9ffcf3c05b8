#include "client/Library.h"

#include <atomic>
#include <map>
#include <utility>

#include "client/CallbackThread.h"
#include "client/Errors.h"
#include "client/QuarnClient.h"
#include "client/config/ConfigHolder.h"
#include "client/connections/QuarnEndPoint.h"
#include "interfaces/Sockets.h"
#include "kq/vel/osdep/CriticalSection.h"
#include "platform/Modules.h"

namespace kq::client {
namespace {

using vel::osdep::CriticalSection;
using vel::osdep::CriticalSectionGuard;
using Connections = std::map<uint64_t, std::shared_ptr<QuarnEndPoint>>;

// Written under lifeCycleLock.
std::atomic<bool> initialised = false;
std::atomic<bool> finishing = false;

struct State {
  // Makes starts and finishes take turns. Nothing else takes it.
  CriticalSection lifeCycleLock;
  bool socketsStarted = false;  // Guarded by lifeCycleLock.

  // The library-wide lock, which guards the rest. Its holder never waits or takes another.
  CriticalSection lock;
  ComPtr<QuarnClient> client;  // Null from the beginning of a finish to the next start.
  Connections connections;     // By serial number, so in the order of their creation.
  uint64_t lastSerial = 0;
};

State& TheState() {
  static auto& state = *new State;
  return state;
}

void Start(State& state) {
  if (!std::exchange(state.socketsStarted, true)) StartQuarnSockets();
  ComPtr<QuarnClient> client = MakeComObject<QuarnClient>();
  const CriticalSectionGuard guard(state.lock);
  state.client = std::move(client);
}

void ShutDown(State& state) noexcept {
  ComPtr<QuarnClient> client;
  Connections connections;
  {
    const CriticalSectionGuard guard(state.lock);
    std::swap(client, state.client);
    connections.swap(state.connections);
  }
  // Every wait ends first, in case a running callback depends on a thread that waits.
  for (const auto& entry : connections) entry.second->abort();
  for (const auto& entry : connections) entry.second->close();
  DestroyConfigAccess();
  if (client) client->releaseSession();
  client.reset();
  if (std::exchange(state.socketsStarted, false)) StopQuarnSockets();
}

}  // namespace

void InitLibrary() {
  if (initialised) return;
  // The network layer's threads will call into this module. Pinning takes the loader's lock, which
  // another caller may hold already, so it comes before ours.
  platform::PinModuleOf(&initialised);
  State& state = TheState();
  const CriticalSectionGuard guard(state.lifeCycleLock);
  if (initialised) return;
  try {
    Start(state);
  } catch (...) {
    FinishLibrary();
    throw QRBErrorUnexpected;
  }
  initialised = true;
}

void FinishLibrary() {
  State& state = TheState();
  const CriticalSectionGuard guard(state.lifeCycleLock);
  finishing = true;
  ShutDown(state);
  ForgetLastCallbackThread();
  finishing = false;
  initialised = false;
}

bool IsInitialised() noexcept { return initialised; }

bool IsFinishing() noexcept { return finishing; }

ComPtr<QuarnClient> SessionClient() {
  State& state = TheState();
  const CriticalSectionGuard guard(state.lock);
  if (!state.client) throw QRBErrorAborted;
  return state.client;
}

void RegisterConnection(std::shared_ptr<QuarnEndPoint> connection, Registration& registration) {
  State& state = TheState();
  const CriticalSectionGuard guard(state.lock);
  registration = {++state.lastSerial, SessionClient()};
  state.connections.emplace(registration.serial, std::move(connection));
}

void UnregisterConnection(const Registration& registration) noexcept {
  State& state = TheState();
  const CriticalSectionGuard guard(state.lock);
  state.connections.erase(registration.serial);
}

}  // namespace kq::client
