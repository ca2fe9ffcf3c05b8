#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The service control manager. A failed call leaves its reason in the thread's last error.
//
// On Linux a service is a record in the registry. Starting it spawns its program, whose output goes
// to services/NAME.log in the home folder, and the stop control is SIGTERM. Nothing starts a
// service there unasked: the start type and the dependencies are only recorded.
namespace kq::platform {

// Access to the manager.
inline constexpr uint32_t kManagerConnect = 0x1;
inline constexpr uint32_t kManagerCreateService = 0x2;

// Access to a service.
inline constexpr uint32_t kServiceChangeConfig = 0x2;
inline constexpr uint32_t kServiceQueryStatus = 0x4;
inline constexpr uint32_t kServiceStart = 0x10;
inline constexpr uint32_t kServiceStop = 0x20;
inline constexpr uint32_t kServiceDelete = 0x10000;

inline constexpr uint32_t kAcceptStop = 0x1;
inline constexpr uint32_t kAcceptShutdown = 0x4;

enum class ServiceStartType : uint32_t { Automatic = 2, OnDemand = 3 };

enum class ServiceControl : uint32_t { Stop = 1, Interrogate = 4, Shutdown = 5 };

enum class ServiceState : uint32_t {
  Stopped = 1,
  StartPending,
  StopPending,
  Running,
  ContinuePending,
  PausePending,
  Paused,
};

struct ServiceStatus {
  ServiceState state = ServiceState::Stopped;
  uint32_t acceptedControls = 0;
  uint32_t exitCode = 0;  // A Windows error number.
  uint32_t specificExitCode = 0;
};

// A service with a process of its own, under the local system account.
struct ServiceConfig {
  const char* name;
  const char* displayName;
  ServiceStartType startType;
  const char* commandLine;
  const char* dependencies;  // Null, or names that each end in a NUL, and one more NUL.
};

// The manager, or one service.
struct ServiceObject;
using ServiceHandle = ServiceObject*;

// These three give null on failure. A new service is open with every access.
ServiceHandle OpenServiceManager(uint32_t access);
ServiceHandle OpenNamedService(ServiceHandle manager, const char* name, uint32_t access);
ServiceHandle AddService(ServiceHandle manager, const ServiceConfig& config);
void CloseService(ServiceHandle handle) noexcept;

bool DescribeService(ServiceHandle service, const char* description);
bool RemoveService(ServiceHandle service);

// Neither waits for the service to reach its new state.
bool LaunchService(ServiceHandle service, std::span<const char* const> arguments);
bool SendStopControl(ServiceHandle service);

std::optional<ServiceStatus> QueryServiceState(ServiceHandle service);

// The rest is for the service's own process.

// argv[0] is the service's name; the arguments of LaunchService follow.
using ServiceMain = void (*)(uint32_t argc, char** argv);

// Runs `main` on some thread, and returns when it has reported the state Stopped and returned.
// False at once in a process that the manager didn't start.
bool RunServiceDispatcher(ServiceMain main);

// Runs on a thread of the system's, and may take locks.
using ControlHandler = void (*)(ServiceControl control);

struct StatusObject;
using StatusHandle = StatusObject*;

// Null outside the dispatcher.
StatusHandle RegisterControlHandler(const char* name, ControlHandler handler);

// Reporting the state Stopped ends the handle's life.
bool ReportServiceStatus(StatusHandle handle, const ServiceStatus& status) noexcept;

// For a program in a console: from now on Ctrl+C, Ctrl+Break and the closing of the console, which
// on Linux are SIGINT and SIGTERM, reach the handler as the control Stop.
bool RegisterConsoleHandler(ControlHandler handler);

}  // namespace kq::platform
