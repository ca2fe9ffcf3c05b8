#include "platform/Services.h"

#include <atomic>

#include <windows.h>

namespace kq::platform {
namespace {

SC_HANDLE Native(ServiceHandle handle) { return reinterpret_cast<SC_HANDLE>(handle); }

ServiceHandle Wrapped(SC_HANDLE handle) { return reinterpret_cast<ServiceHandle>(handle); }

// The system's callbacks carry no context.
std::atomic<ServiceMain> serviceMain;
std::atomic<HANDLE> serviceThread;
std::atomic<ControlHandler> serviceHandler;
std::atomic<ControlHandler> consoleHandler;

void WINAPI OnServiceStart(DWORD argc, char** argv) {
  serviceThread = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId());
  serviceMain.load()(argc, argv);
}

void WINAPI OnServiceControl(DWORD control) {
  serviceHandler.load()(static_cast<ServiceControl>(control));
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  consoleHandler.load()(ServiceControl::Stop);
  // After any other event the system ends the process as soon as this returns.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

ServiceHandle OpenServiceManager(uint32_t access) {
  return Wrapped(OpenSCManagerA(nullptr, nullptr, access));
}

ServiceHandle OpenNamedService(ServiceHandle manager, const char* name, uint32_t access) {
  return Wrapped(OpenServiceA(Native(manager), name, access));
}

ServiceHandle AddService(ServiceHandle manager, const ServiceConfig& config) {
  return Wrapped(CreateServiceA(
      Native(manager), config.name, config.displayName, SERVICE_ALL_ACCESS,
      SERVICE_WIN32_OWN_PROCESS, static_cast<DWORD>(config.startType), SERVICE_ERROR_NORMAL,
      config.commandLine, nullptr, nullptr, config.dependencies, nullptr, nullptr));
}

void CloseService(ServiceHandle handle) noexcept { CloseServiceHandle(Native(handle)); }

bool DescribeService(ServiceHandle service, const char* description) {
  SERVICE_DESCRIPTIONA info{const_cast<char*>(description)};
  return ChangeServiceConfig2A(Native(service), SERVICE_CONFIG_DESCRIPTION, &info);
}

bool RemoveService(ServiceHandle service) { return DeleteService(Native(service)); }

bool LaunchService(ServiceHandle service, std::span<const char* const> arguments) {
  return StartServiceA(Native(service), static_cast<DWORD>(arguments.size()),
                       const_cast<const char**>(arguments.data()));
}

bool SendStopControl(ServiceHandle service) {
  SERVICE_STATUS status;
  return ControlService(Native(service), SERVICE_CONTROL_STOP, &status);
}

std::optional<ServiceStatus> QueryServiceState(ServiceHandle service) {
  SERVICE_STATUS status;
  if (!QueryServiceStatus(Native(service), &status)) return std::nullopt;
  return ServiceStatus{static_cast<ServiceState>(status.dwCurrentState), status.dwControlsAccepted,
                       status.dwWin32ExitCode, status.dwServiceSpecificExitCode};
}

bool RunServiceDispatcher(ServiceMain main) {
  serviceMain = main;
  char ignoredName[] = "";
  const SERVICE_TABLE_ENTRYA table[] = {{ignoredName, OnServiceStart}, {nullptr, nullptr}};
  if (!StartServiceCtrlDispatcherA(table)) return false;

  // The dispatcher returns on the report, when the service's thread may still be tidying up.
  if (const HANDLE thread = serviceThread.exchange(nullptr)) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  return true;
}

StatusHandle RegisterControlHandler(const char* name, ControlHandler handler) {
  serviceHandler = handler;
  return reinterpret_cast<StatusHandle>(RegisterServiceCtrlHandlerA(name, OnServiceControl));
}

bool ReportServiceStatus(StatusHandle handle, const ServiceStatus& status) noexcept {
  SERVICE_STATUS native{};
  native.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  native.dwCurrentState = static_cast<DWORD>(status.state);
  native.dwControlsAccepted = status.acceptedControls;
  native.dwWin32ExitCode = status.exitCode;
  native.dwServiceSpecificExitCode = status.specificExitCode;
  return SetServiceStatus(reinterpret_cast<SERVICE_STATUS_HANDLE>(handle), &native);
}

bool RegisterConsoleHandler(ControlHandler handler) {
  consoleHandler = handler;
  return SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace kq::platform
