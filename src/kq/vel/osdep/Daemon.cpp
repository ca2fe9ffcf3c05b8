#include "kq/vel/osdep/Daemon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/CriticalSection.h"
#include "platform/Environment.h"
#include "platform/Errors.h"

// A daemon's life: its start, its state and its stop. DaemonCommands.cpp has the command line.
namespace kq::vel::osdep {
namespace {

using platform::ServiceState;

struct Process {
  CriticalSection instanceLock;
  std::unique_ptr<Daemon> instance;  // Guarded by instanceLock.

  // For the dispatcher's callback, which has no context.
  Daemon::Factory create = nullptr;
  int32_t exitCode = EXIT_FAILURE;
};

// Never destroyed, since a control may arrive while the process exits.
Process& ThisProcess() {
  static Process& process = *new Process;
  return process;
}

ServiceState ReportedState(Daemon::State state) {
  switch (state) {
    case Daemon::State::Stopping:
      return ServiceState::StopPending;
    case Daemon::State::Running:
      return ServiceState::Running;
    case Daemon::State::Starting:
      return ServiceState::StartPending;
    case Daemon::State::Paused:
      return ServiceState::Paused;
    case Daemon::State::Pausing:
      return ServiceState::PausePending;
    case Daemon::State::Continuing:
      return ServiceState::ContinuePending;
    default:
      return ServiceState::Stopped;
  }
}

// The manager forgets a service that has stopped, so nothing may be reported after that.
void Report(platform::StatusHandle& handle, Daemon::State state, int32_t exitCode) {
  if (!handle) return;
  platform::ServiceStatus status{.state = ReportedState(state)};
  if (status.state != ServiceState::StartPending)
    status.acceptedControls = platform::kAcceptStop | platform::kAcceptShutdown;
  if (exitCode != 0) {
    status.exitCode = platform::kErrorServiceSpecific;
    status.specificExitCode = static_cast<uint32_t>(exitCode);
  }
  platform::ReportServiceStatus(handle, status);
  if (status.state == ServiceState::Stopped) handle = nullptr;
}

}  // namespace

Daemon::Daemon(const WideString& serviceName, const WideString& displayName,
               const WideString& dependencies, const WideString& description, uint32_t argc,
               const char* const* argv)
    : arguments_(argv, argc),
      serviceName_(serviceName),
      displayName_(displayName),
      dependencies_(dependencies),
      description_(description) {
  const auto asksForInformation = [](const char* argument) {
    const AnsiString option(argument);
    return option == "-version" || option == "-help" || option == "-?";
  };
  if (std::ranges::none_of(arguments_, asksForInformation)) openInstanceMutex();
}

void Daemon::openInstanceMutex() {
  try {
    instanceMutex_.emplace(serviceName_);
  } catch (const std::exception&) {
    instanceMutexFailure_ = std::current_exception();
  }
}

int32_t Daemon::start(void* argument) {
  try {
    prepare(argument);
  } catch (const ServiceFailure&) {
    setStatus(State::Stopped, EXIT_FAILURE);
    throw;
  }

  try {
    std::unique_lock<Mutex> onlyInstance;
    if (runsHere()) onlyInstance = std::unique_lock(*instanceMutex_, std::adopt_lock);
    return perform(argument);
  } catch (const ServiceFailure&) {
    setStatus(State::Stopped, EXIT_FAILURE);
    showMessage(u"Failed to start the service");
    throw;
  }
}

// Returns with the instance mutex held when the service is to run in this process.
void Daemon::prepare(void* argument) {
  onStart(argument);
  parseCommandLine();
  if (startedByManager_) mode_ = Mode::Service;

  if (!runsHere()) return;
  if (!instanceMutex_ && !instanceMutexFailure_) openInstanceMutex();
  // Where the system has no place of its own for the mutex, it lies in the machine's folder, and a
  // folder that can't serve is the likely cause of a failure.
  const std::optional<std::string> folder = platform::MachineStateFolder();
  if (instanceMutexFailure_) {
    if (folder)
      showMessage(
          WideString(("The folder " + *folder + " can't hold this machine's state").c_str()));
    std::rethrow_exception(instanceMutexFailure_);
  }
  if (!instanceMutex_->tryLock()) {
    showMessage(u"Attempted to start multiple instances of the service");
    if (folder) showMessage(WideString(("It runs already on the machine in " + *folder).c_str()));
    throw WithLocation(ServiceFailure());
  }
}

int32_t Daemon::perform(void* argument) {
  switch (mode_) {
    case Mode::Service: {
      const AnsiString name(serviceName_);
      const platform::StatusHandle handle =
          platform::RegisterControlHandler(name.c_str(), controlHandler);
      if (!handle) {
        showMessage(
            u"Only the service manager can start it as a service. Without arguments, or "
            u"with -console, it runs in this console.");
        throw WithLocation(ServiceFailure());
      }
      const CriticalSectionGuard guard(ThisProcess().instanceLock);
      statusHandle_ = handle;
      setStatus(State::Starting);
      break;
    }
    case Mode::Console:
      break;
    case Mode::Start:
      startService(serviceName_, static_cast<uint32_t>(arguments_.size()), arguments_.data());
      break;
    case Mode::Stop:
      stopService(serviceName_);
      break;
    case Mode::Install:
      install();
      break;
    case Mode::Remove:
      remove();
      break;
  }
  return runsHere() ? run(argument) : 0;
}

// Only a service has a status handle.
void Daemon::setStatus(State state, int32_t exitCode) {
  const CriticalSectionGuard guard(ThisProcess().instanceLock);
  state_ = state;
  Report(statusHandle_, state, exitCode);
}

bool Daemon::waitForStop() {
  stopEvent_.wait();
  return stopRequested_.exchange(false);
}

// A request that comes just as the time is up is left to the next wait, along with its event.
bool Daemon::waitForStop(uint32_t milliseconds) {
  return stopEvent_.wait(milliseconds) && stopRequested_.exchange(false);
}

bool Daemon::isRunning(const WideString& serviceName) {
  return platform::NamedMutexExists(AnsiString(GlobalObjectName(serviceName)).c_str());
}

void Daemon::registerInstance(std::unique_ptr<Daemon> instance) {
  const CriticalSectionGuard guard(ThisProcess().instanceLock);
  ThisProcess().instance = std::move(instance);
}

void Daemon::destroyInstance() { registerInstance(nullptr); }

void Daemon::controlHandler(platform::ServiceControl control) {
  const CriticalSectionGuard guard(ThisProcess().instanceLock);
  Daemon* daemon = ThisProcess().instance.get();
  if (!daemon) return;

  if (control == platform::ServiceControl::Stop || control == platform::ServiceControl::Shutdown) {
    daemon->setStatus(State::Stopping);
    daemon->stopRequested_ = true;
    daemon->stopEvent_.set();
  } else {
    daemon->setStatus(daemon->state_);
  }
}

int Daemon::main(Factory create, int argc, const char* const* argv) {
  // The manager starts a service's program without arguments.
  ThisProcess().create = create;
  if (argc <= 1 && platform::RunServiceDispatcher(serviceMain)) return ThisProcess().exitCode;
  return host(create, {argv, static_cast<size_t>(argc)}, nullptr);
}

void Daemon::serviceMain(uint32_t argc, char** argv) {
  // The option that started the service is passed on with the rest, and must not be obeyed again.
  std::vector<const char*> arguments(argv, argv + argc);
  std::erase_if(arguments, [](const char* argument) { return AnsiString(argument) == "-start"; });

  // Registering this early lets the manager hear of every failure.
  const platform::StatusHandle handle = platform::RegisterControlHandler(argv[0], controlHandler);
  ThisProcess().exitCode = host(ThisProcess().create, arguments, handle);
}

// Makes, runs and destroys the process's instance. `statusHandle` is null outside a service.
int32_t Daemon::host(Factory create, std::span<const char* const> arguments,
                     platform::StatusHandle statusHandle) {
  Daemon* daemon = nullptr;
  int32_t exitCode = EXIT_FAILURE;
  try {
    {
      // The lock holds back an early stop until there is an instance to hear it.
      const CriticalSectionGuard guard(ThisProcess().instanceLock);
      if (!statusHandle) platform::RegisterConsoleHandler(controlHandler);
      registerInstance(create(static_cast<uint32_t>(arguments.size()), arguments.data()));
      daemon = ThisProcess().instance.get();
      daemon->statusHandle_ = statusHandle;
      // A service has no desktop, and would wait for ever for a message box to be closed.
      daemon->startedByManager_ = daemon->quiet_ = statusHandle != nullptr;
    }
    exitCode = daemon->start(nullptr);
  } catch (const std::exception& error) {
    if (daemon && daemon->askedForInformation_)
      exitCode = EXIT_SUCCESS;
    else
      std::fprintf(stderr, "%s\n", error.what());
  }

  // Whoever sees the service stopped must find all its resources free.
  const CriticalSectionGuard guard(ThisProcess().instanceLock);
  if (daemon) statusHandle = daemon->statusHandle_;
  destroyInstance();
  Report(statusHandle, State::Stopped, exitCode);
  return exitCode;
}

}  // namespace kq::vel::osdep
