#pragma once

#include <cstdint>

#include "interfaces/QcsLibraries.h"
#include "kq/dorvik/config/qcs/QcsRegistry.h"
#include "kq/vel/osdep/CriticalSection.h"
#include "platform/Modules.h"

namespace kq::dorvik::config::qcs {

// Finds the database's two libraries through the registry, loads them on first use and counts the
// database's users. After a failed load each initialisation tries again, the registry included.
//
// Any thread may call. A call of the database made outside an initialisation keeps the libraries
// loaded for good, since what it hands out must stay valid.
class QcsLoader {
 public:
  // A count that gets this far stays there, and the database is never finalised.
  static constexpr uint32_t kMaxInitCount = 1'000'000;

  static QcsLoader& instance();

  // Every initialize counts, whatever its result. The last finalize unloads the libraries.
  HResult initialize();
  HResult finalize();

  void load();
  bool isLoaded();

  // Null, with a failure in `result`, when no configuration was opened.
  ComPtr<IqcsStorage> getConfigurationEx(const QcsConfigurationDescriptor* descriptor,
                                         HResult& result);
  ComPtr<IqcsStorage> getConfiguration(const char16_t* machine, uint32_t options, HResult& result);
  ComPtr<IqcsStorage> getConfiguration(const char16_t* machine, uint32_t options);

  // Null, or kZeroGuid, without the libraries.
  char16_t* u32ToString(uint32_t value);
  char16_t* guidToString(const vel::Guid& value);
  vel::Guid guidFromString(const char16_t* text);

  // Takes back a text that the database handed out.
  void free(void* text) noexcept;

  // Null for an absent value, but for the narrow SelfRegisteredVersion, which is then empty.
  const char16_t* wideText(QcsValue value);
  const char* narrowText(QcsValue value);

 private:
  struct Functions {
    decltype(&qcsGetConfiguration) getConfiguration = nullptr;
    decltype(&qcsGetConfigurationEx) getConfigurationEx = nullptr;
    decltype(&qcsInitialize) initialize = nullptr;
    decltype(&qcsFinalize) finalize = nullptr;
    decltype(&qcsU32ToString) u32ToString = nullptr;
    decltype(&qcsGuidFromString) guidFromString = nullptr;
    decltype(&qcsGuidToString) guidToString = nullptr;
    decltype(&qcsFree) free = nullptr;
  };

  // Loads, and gives the functions for a call outside the lock.
  Functions functions();

  // These need the lock.
  bool hasLibraries() const { return qcs_ && utilities_; }
  void readRegistry();
  void loadLibraries();
  void unload() noexcept;

  vel::osdep::CriticalSection lock_;  // Guards all below.
  QcsRegistry registry_;
  bool registryRead_ = false;
  bool loadAttempted_ = false;
  bool pinned_ = false;  // By a load outside an initialisation.
  uint32_t initCount_ = 0;
  platform::Module* qcs_ = nullptr;
  platform::Module* utilities_ = nullptr;
  Functions functions_;
};

}  // namespace kq::dorvik::config::qcs
