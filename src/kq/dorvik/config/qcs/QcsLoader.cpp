#include "kq/dorvik/config/qcs/QcsLoader.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kq::dorvik::config::qcs {
namespace {

using vel::osdep::CriticalSectionGuard;

template <class Function>
void LookUp(platform::Module* module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(platform::FindSymbol(module, name));
}

// Calls one of the two functions that open a configuration.
template <class Function, class... Arguments>
ComPtr<IqcsStorage> OpenWith(Function function, HResult& result, Arguments... arguments) {
  ComPtr<IqcsStorage> storage;
  result = function ? function(arguments..., storage.put()) : hresult::kFail;
  if (!storage && Succeeded(result)) result = hresult::kFail;
  return storage;
}

}  // namespace

// Never destroyed, since other threads may still use the database while the process exits.
QcsLoader& QcsLoader::instance() {
  static union Storage {
    Storage() : loader() {}
    ~Storage() {}
    QcsLoader loader;
  } storage;
  return storage.loader;
}

HResult QcsLoader::initialize() {
  const CriticalSectionGuard guard(lock_);
  const bool wasRunning = initCount_ != 0 && hasLibraries();
  if (!hasLibraries()) {
    unload();
    loadLibraries();
  }
  initCount_ = std::min(initCount_ + 1, kMaxInitCount);
  return !wasRunning && functions_.initialize ? functions_.initialize(0) : hresult::kOk;
}

HResult QcsLoader::finalize() {
  const CriticalSectionGuard guard(lock_);
  if (initCount_ == 0) return hresult::kFail;
  if (initCount_ == kMaxInitCount || --initCount_ != 0) return hresult::kOk;

  const HResult result = functions_.finalize ? functions_.finalize() : hresult::kOk;
  if (!pinned_) unload();
  return result;
}

void QcsLoader::load() {
  const CriticalSectionGuard guard(lock_);
  if (initCount_ != 0) return;
  if (!loadAttempted_) loadLibraries();
  pinned_ = hasLibraries();
}

bool QcsLoader::isLoaded() {
  const CriticalSectionGuard guard(lock_);
  load();
  return hasLibraries();
}

ComPtr<IqcsStorage> QcsLoader::getConfigurationEx(const QcsConfigurationDescriptor* descriptor,
                                                  HResult& result) {
  const auto function = functions().getConfigurationEx;
  if (descriptor) return OpenWith(function, result, descriptor);
  result = hresult::kInvalidPointer;
  return nullptr;
}

ComPtr<IqcsStorage> QcsLoader::getConfiguration(const char16_t* machine, uint32_t options,
                                                HResult& result) {
  return OpenWith(functions().getConfiguration, result, machine, options);
}

ComPtr<IqcsStorage> QcsLoader::getConfiguration(const char16_t* machine, uint32_t options) {
  HResult ignored = hresult::kOk;
  return getConfiguration(machine, options, ignored);
}

char16_t* QcsLoader::u32ToString(uint32_t value) {
  const auto function = functions().u32ToString;
  return function ? function(value) : nullptr;
}

char16_t* QcsLoader::guidToString(const vel::Guid& value) {
  const auto function = functions().guidToString;
  return function ? function(value) : nullptr;
}

vel::Guid QcsLoader::guidFromString(const char16_t* text) {
  vel::Guid value = kZeroGuid;
  if (const auto function = functions().guidFromString) function(text, &value);
  return value;
}

void QcsLoader::free(void* text) noexcept {
  if (const auto function = functions().free) function(text);
}

const char16_t* QcsLoader::wideText(QcsValue value) {
  const CriticalSectionGuard guard(lock_);
  readRegistry();
  const char16_t* text = registry_[value].wide.data();
  return *text ? text : nullptr;
}

const char* QcsLoader::narrowText(QcsValue value) {
  const CriticalSectionGuard guard(lock_);
  readRegistry();
  const char* text = registry_[value].narrow.data();
  return *text || value == QcsValue::SelfRegisteredVersion ? text : nullptr;
}

QcsLoader::Functions QcsLoader::functions() {
  const CriticalSectionGuard guard(lock_);
  load();
  return functions_;
}

void QcsLoader::readRegistry() {
  if (!std::exchange(registryRead_, true)) registry_.read();
}

void QcsLoader::loadLibraries() {
  loadAttempted_ = true;
  const char16_t* folder = wideText(QcsValue::SelfRegisteredQcsPath);
  if (!folder) return;

  const auto open = [&](const char16_t* name) {
    return platform::OpenModule((std::u16string(folder) + name).c_str(),
                                platform::DependencySearch::BesideModule);
  };
  qcs_ = open(u"qcs.dll");
  utilities_ = open(u"qcsutils.dll");
  if (!hasLibraries()) return;

  LookUp(qcs_, "qcsGetConfiguration", functions_.getConfiguration);
  LookUp(qcs_, "qcsGetConfigurationEx", functions_.getConfigurationEx);
  LookUp(qcs_, "qcsInitialize", functions_.initialize);
  LookUp(qcs_, "qcsFinalize", functions_.finalize);
  LookUp(utilities_, "qcsU32ToString", functions_.u32ToString);
  LookUp(utilities_, "qcsGuidFromString", functions_.guidFromString);
  LookUp(utilities_, "qcsGuidToString", functions_.guidToString);
  LookUp(utilities_, "qcsFree", functions_.free);
}

void QcsLoader::unload() noexcept {
  for (platform::Module** module : {&qcs_, &utilities_})
    if (*module) platform::CloseModule(std::exchange(*module, nullptr));
  functions_ = {};
  registry_ = {};
  registryRead_ = false;
  loadAttempted_ = false;
}

}  // namespace kq::dorvik::config::qcs
