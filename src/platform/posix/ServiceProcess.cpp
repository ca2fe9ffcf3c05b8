#include "platform/posix/ServiceProcess.h"

#include <fcntl.h>
#include <semaphore.h>

#include <atomic>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Environment.h"
#include "platform/Event.h"
#include "platform/posix/Errno.h"
#include "platform/posix/Escape.h"
#include "platform/posix/Spawn.h"
#include "platform/posix/StateFile.h"

namespace kq::platform {

struct StatusObject {
  const StateFile file{kStatusDescriptor};
  const EventHandle stopped = NewEvent(true, false);
};

namespace {

// Set by the dispatcher and never freed: the file's lock must last as long as the process.
std::atomic<StatusObject*> service;

std::atomic<ControlHandler> stopHandler;
sem_t pendingStops;

void OnStopSignal(int /*signal*/) {
  const int interrupted = errno;
  sem_post(&pendingStops);
  errno = interrupted;
}

void DeliverStops() {
  for (;;) {
    if (sem_wait(&pendingStops) == 0) stopHandler.load()(ServiceControl::Stop);
  }
}

// A signal handler may do next to nothing, so a thread calls `handler` for it.
void HandleStopSignals(ControlHandler handler) {
  if (stopHandler.exchange(handler)) return;
  sem_init(&pendingStops, 0, 0);
  std::thread(DeliverStops).detach();

  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

std::vector<std::string> DecodeArguments(const std::string& text) {
  std::vector<std::string> arguments;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    arguments.push_back(Unescape(line).value_or(line));
  return arguments;
}

}  // namespace

bool RunServiceDispatcher(ServiceMain main) {
  const auto encoded = EnvironmentValue(kServiceArgumentsVariable);
  if (!encoded) return Fail(kErrorFailedServiceControllerConnect);

  // Programs that the service starts are not the service.
  SetEnvironmentValue(kServiceArgumentsVariable, nullptr);
  if (fcntl(kStatusDescriptor, F_SETFD, FD_CLOEXEC) != 0)
    return Fail(kErrorFailedServiceControllerConnect);
  auto* status = new StatusObject;
  service = status;

  const std::vector<std::string> arguments = DecodeArguments(*encoded);
  main(static_cast<uint32_t>(arguments.size()), ArgumentVector(arguments).data());

  WaitForEvent(status->stopped, kWaitForever);
  return true;
}

StatusHandle RegisterControlHandler(const char* /*name*/, ControlHandler handler) {
  StatusObject* status = service;
  if (status)
    HandleStopSignals(handler);
  else
    SetLastError(kErrorServiceDoesNotExist);
  return status;
}

bool ReportServiceStatus(StatusHandle handle, const ServiceStatus& status) noexcept {
  const bool written =
      handle->file.writeAt(offsetof(ServiceRecord, status), BytesOf(status)) || FailWithErrno();
  if (status.state == ServiceState::Stopped) SignalEvent(handle->stopped);
  return written;
}

bool RegisterConsoleHandler(ControlHandler handler) {
  HandleStopSignals(handler);
  return true;
}

}  // namespace kq::platform
