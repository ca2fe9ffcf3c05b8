#pragma once

#include <cstddef>
#include <cstdint>

#include "interfaces/Export.h"
#include "interfaces/Qcs.h"

// The two libraries of the configuration database, which are loaded at run time.
namespace kq {

// Under HKEY_LOCAL_MACHINE. The value names the libraries' folder, with a final backslash.
inline constexpr char16_t kQcsRegistryKey[] = u"Software\\Orvanta\\Fenmark";
inline constexpr char16_t kQcsFolderValue[] = u"SelfRegisteredQcsPath";

inline constexpr vel::Guid kZeroGuid{0, 0, 0, {}};

// Says which configuration to open.
struct QcsConfigurationDescriptor {
  static constexpr uint32_t kHasMachineName = 0x01;
  static constexpr uint32_t kHasOptions = 0x02;
  static constexpr uint32_t kHasApplicationName = 0x20;
  static constexpr uint32_t kDefaultOptions = 0x1840;

  uint32_t size = sizeof(QcsConfigurationDescriptor);
  uint32_t fields = kHasOptions | kHasApplicationName;
  const char16_t* machineName = nullptr;
  uint32_t options = kDefaultOptions;
  uint8_t reserved[20] = {};
  const char16_t* applicationName = u"ZU Rozavo Rozozaze";
  uint8_t moreReserved[40] = {};
};

static_assert(sizeof(QcsConfigurationDescriptor) == 88);
static_assert(offsetof(QcsConfigurationDescriptor, fields) == 4 &&
              offsetof(QcsConfigurationDescriptor, machineName) == 8 &&
              offsetof(QcsConfigurationDescriptor, options) == 16 &&
              offsetof(QcsConfigurationDescriptor, applicationName) == 40);

// Exported by qcs.

HOSKEL_EXPORT HResult qcsInitialize(uint32_t reserved);
HOSKEL_EXPORT HResult qcsFinalize();

// A failure leaves error information with the thread.
HOSKEL_EXPORT HResult qcsGetConfigurationEx(const QcsConfigurationDescriptor* descriptor,
                                            IqcsStorage** configuration);

// The short form. A null or empty name stands for the local machine.
HOSKEL_EXPORT HResult qcsGetConfiguration(const char16_t* machineName, uint32_t options,
                                          IqcsStorage** configuration);

// Exported by qcsutils. A text is null when memory has run out.

HOSKEL_EXPORT char16_t* qcsU32ToString(uint32_t value);
HOSKEL_EXPORT char16_t* qcsGuidToString(const vel::Guid& value);

// kZeroGuid for a text that is no Guid. The result is an argument because C can't return a class.
HOSKEL_EXPORT void qcsGuidFromString(const char16_t* text, vel::Guid* value);

// Frees a text that either library handed out.
HOSKEL_EXPORT void qcsFree(void* text);

}  // namespace kq
