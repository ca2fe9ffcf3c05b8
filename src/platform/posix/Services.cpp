#include "platform/Services.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/posix/Errno.h"
#include "platform/posix/Escape.h"
#include "platform/posix/Home.h"
#include "platform/posix/RegistryFile.h"
#include "platform/posix/ServiceProcess.h"
#include "platform/posix/Spawn.h"
#include "platform/posix/StateFile.h"
#include "platform/posix/Unicode.h"

namespace kq::platform {

struct ServiceObject {
  std::string name;  // As it was installed; empty for the manager.
  uint32_t access;
};

namespace {

constexpr uint32_t kEveryAccess = UINT32_MAX;
constexpr const char* kServicesKey = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";
constexpr const char* kCommandLineValue = "ImagePath";
constexpr const char* kFolder = "services";

bool Succeeded(uint32_t error) { return error == kErrorSuccess || Fail(error); }

bool Allows(ServiceHandle handle, uint32_t access) {
  if (!handle) return Fail(kErrorInvalidHandle);
  return (handle->access & access) == access || Fail(kErrorAccessDenied);
}

bool IsValidName(std::string_view name) {
  return (!name.empty() && name.find_first_of("/\\") == std::string_view::npos) ||
         Fail(kErrorInvalidName);
}

// Runs the operation on the service's key through ReadRegistry or ChangeRegistry.
template <class Operation>
bool WithService(uint32_t (&visit)(const RegistryVisitor&), const std::string& name,
                 Operation operation) {
  return Succeeded(visit([&](RegistryTree& tree) {
    RegistryTree::Key* key = tree.find(kServicesKey + name);
    if (!key || !key->find(kCommandLineValue)) return kErrorServiceDoesNotExist;
    operation(tree, *key);
    return kErrorSuccess;
  }));
}

RegistryTree::Value TextValue(const char* name, const char* text) {
  return {name, kRegString, std::string(text) + '\0'};
}

RegistryTree::Value ListValue(const char* name, const char* list) {
  const char* end = list;
  while (*end) end += std::strlen(end) + 1;
  return {name, kRegMultiString, std::string(list, end + 1)};
}

std::string FilePath(const ServiceObject& service, const char* extension) {
  return Home() + '/' + kFolder + '/' + service.name + extension;
}

std::string StatusPath(const ServiceObject& service) { return FilePath(service, ".status"); }

// Words end at a blank unless they are quoted; the first is the program's path.
std::vector<std::string> NativeCommand(const char* commandLine) {
  std::vector<std::string> words;
  std::istringstream line(commandLine);
  for (std::string word; line >> std::quoted(word, '"', '\0');) words.push_back(word);
  if (words.empty()) words.emplace_back();
  words.front() = ToNativePath(ToUtf16(words.front()));
  return words;
}

// The lock tells whether the process lives, so a stale process id is never signalled.
ServiceRecord CurrentRecord(const ServiceObject& service) {
  const StateFile file(StatusPath(service), O_RDONLY);
  const bool alive = file.isLockedByAnother(kRunningByte);
  ServiceRecord record;
  if (const auto bytes = file.readAll(); bytes && bytes->size() == sizeof record)
    std::memcpy(&record, bytes->data(), sizeof record);
  // A service counts as stopped only when it can be started again.
  if (alive && record.status.state == ServiceState::Stopped)
    record.status = {.state = ServiceState::StopPending};
  if (!alive && record.status.state != ServiceState::Stopped)
    record = {0, {ServiceState::Stopped, 0, kErrorProcessAborted, 0}};
  return record;
}

}  // namespace

ServiceHandle OpenServiceManager(uint32_t access) {
  return new ServiceObject{{}, access | kManagerConnect};
}

ServiceHandle OpenNamedService(ServiceHandle manager, const char* name, uint32_t access) {
  if (!Allows(manager, kManagerConnect) || !IsValidName(name)) return nullptr;
  ServiceHandle service = nullptr;
  WithService(ReadRegistry, name, [&](auto& /*tree*/, auto& key) {
    service = new ServiceObject{key.path.substr(key.path.rfind('\\') + 1), access};
  });
  return service;
}

ServiceHandle AddService(ServiceHandle manager, const ServiceConfig& config) {
  if (!Allows(manager, kManagerCreateService) || !IsValidName(config.name)) return nullptr;
  const bool added = Succeeded(ChangeRegistry([&](RegistryTree& tree) {
    RegistryTree::Key& key = tree.findOrCreate(std::string(kServicesKey) + config.name);
    if (key.find(kCommandLineValue)) return kErrorServiceExists;
    key.set(TextValue("DisplayName", config.displayName));
    key.set(TextValue(kCommandLineValue, config.commandLine));
    key.set({"Start", kRegDword, std::string(BytesOf(config.startType))});
    if (config.dependencies) key.set(ListValue("DependOnService", config.dependencies));
    return kErrorSuccess;
  }));
  return added ? OpenNamedService(manager, config.name, kEveryAccess) : nullptr;
}

void CloseService(ServiceHandle handle) noexcept { delete handle; }

bool DescribeService(ServiceHandle service, const char* description) {
  return Allows(service, kServiceChangeConfig) &&
         WithService(ChangeRegistry, service->name, [&](auto& /*tree*/, auto& key) {
           key.set(TextValue("Description", description));
         });
}

bool RemoveService(ServiceHandle service) {
  return Allows(service, kServiceDelete) &&
         WithService(ChangeRegistry, service->name,
                     [](auto& tree, auto& key) { tree.erase(key.path); });
}

bool LaunchService(ServiceHandle service, std::span<const char* const> arguments) {
  std::vector<std::string> command;
  if (!Allows(service, kServiceStart) ||
      !WithService(ReadRegistry, service->name, [&](auto& /*tree*/, auto& key) {
        command = NativeCommand(key.find(kCommandLineValue)->data.c_str());
      }))
    return false;

  if (!MakeHomeFolder(kFolder)) return false;
  const StateFile file(StatusPath(*service), O_RDWR | O_CREAT);
  if (!file.isOpen()) return FailWithErrno();
  if (!file.tryLock(kRunningByte, StateFile::Lock::Exclusive))
    return errno == EAGAIN ? Fail(kErrorServiceAlreadyRunning) : FailWithErrno();
  const ServiceRecord starting{0, {.state = ServiceState::StartPending}};
  if (!file.writeAt(0, BytesOf(starting))) return FailWithErrno();

  std::string encoded = Escape(service->name) + '\n';
  for (const char* argument : arguments) encoded += Escape(argument) + '\n';
  const pid_t process =
      Spawn({.command = command,
             .settings = {"HOSKEL_HOME=" + Home(), kServiceArgumentsVariable + ('=' + encoded)},
             .outputPath = FilePath(*service, ".log"),
             .passedDescriptor = file.descriptor()});
  return (process > 0 && file.writeAt(0, BytesOf(process))) || FailWithErrno();
}

bool SendStopControl(ServiceHandle service) {
  if (!Allows(service, kServiceStop)) return false;
  const ServiceRecord record = CurrentRecord(*service);
  if (record.status.state == ServiceState::Stopped) return Fail(kErrorServiceNotActive);
  if (record.process <= 0 || !(record.status.acceptedControls & kAcceptStop))
    return Fail(kErrorServiceCannotAcceptControl);
  return kill(record.process, SIGTERM) == 0 || FailWithErrno();
}

std::optional<ServiceStatus> QueryServiceState(ServiceHandle service) {
  if (!Allows(service, kServiceQueryStatus)) return std::nullopt;
  return CurrentRecord(*service).status;
}

}  // namespace kq::platform
