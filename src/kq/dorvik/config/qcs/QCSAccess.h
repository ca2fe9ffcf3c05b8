#pragma once

#include "interfaces/Qcs.h"
#include "kq/vel/StringBase.h"

namespace kq::dorvik::config::qcs {

// Keeps the database loaded and initialised while it lives.
class LibraryReference {
 public:
  LibraryReference();
  ~LibraryReference();
  LibraryReference(const LibraryReference&) = delete;
  LibraryReference& operator=(const LibraryReference&) = delete;
};

struct ConfigurationInterfaces {
  ComPtr<IqcsStorage> storage;
  ComPtr<IqcsSynchronizedConfiguration> synchronizedConfiguration;
};

// Opens the configuration of a machine; an empty name stands for this one. Throws QCSException or
// QCSDvkCfgInterfaceNotFound.
ConfigurationInterfaces QCSAccess(const vel::WideString& machine);

}  // namespace kq::dorvik::config::qcs
