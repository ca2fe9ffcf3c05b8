/*
 * Provides the process exports, most of them as a method of ConfigAccess passed to one of two
 * shared bodies. Those bodies check the arguments first and only then fetch the shared
 * configuration, which may have to be opened. The question about the engine goes to the service
 * instead and needs no configuration.
 */
#include "client/NameLists.h"
#include "client/Names.h"
#include "client/config/ConfigAccess.h"
#include "client/config/ConfigExport.h"
#include "client/config/ConfigHolder.h"
#include "hoskel.h"
#include "interfaces/Engine.h"
#include "kq/vel/osdep/Daemon.h"

using namespace kq::client;

namespace {

// The pointer returned by GetConfigAccess lives until the end of the statement, so the
// configuration stays open during the change even if another thread lets go of it meanwhile.
QRBError ChangeProcess(void (ConfigAccess::*change)(const char*), const char* process) {
  return ConfigExport([&] {
    ValidateProcessName(process);
    (*GetConfigAccess().*change)(process);
  });
}

QRBError AskAboutProcess(bool (ConfigAccess::*question)(const char*), const char* process,
                         uint32_t* answer) {
  // The answer is written only after the question has succeeded, as 1 or 0. On a failure the
  // caller's variable keeps what it had.
  return ConfigExport([&] {
    Require(answer != nullptr);
    ValidateProcessName(process);
    *answer = (*GetConfigAccess().*question)(process);
  });
}

}  // namespace

QRBError QRBVariableEngineIsRunning(uint32_t* running) {
  return Export([&] {
    Require(running != nullptr);
    *running = kq::vel::osdep::Daemon::isRunning(kq::kEngineServiceName);
  });
}

QRBError QRBNewProcess(const char* process) {
  return ChangeProcess(&ConfigAccess::newProcess, process);
}

QRBError QRBDeleteProcess(const char* process) {
  return ChangeProcess(&ConfigAccess::deleteProcess, process);
}

QRBError QRBStartProcess(const char* process) {
  return ChangeProcess(&ConfigAccess::startProcess, process);
}

QRBError QRBStopProcess(const char* process) {
  return ChangeProcess(&ConfigAccess::stopProcess, process);
}

QRBError QRBProcessIsRunning(const char* process, uint32_t* running) {
  return AskAboutProcess(&ConfigAccess::processIsRunning, process, running);
}

QRBError QRBProcessExists(const char* process, uint32_t* exists) {
  return AskAboutProcess(&ConfigAccess::processExists, process, exists);
}

QRBError QRBGetProcesses(QRBStringList* processes, uint32_t* count) {
  return ConfigExport([&] {
    // Clearing comes before the configuration is opened, so the caller finds an empty list even if
    // opening fails.
    ClearListOuts(processes, count);
    GetConfigAccess()->getProcesses(processes, count);
  });
}
