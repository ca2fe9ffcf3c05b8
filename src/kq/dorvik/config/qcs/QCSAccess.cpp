#include "kq/dorvik/config/qcs/QCSAccess.h"

#include "kq/dorvik/config/qcs/Exceptions.h"
#include "kq/dorvik/config/qcs/QcsLoader.h"

namespace kq::dorvik::config::qcs {

// A failure shows when the configuration is opened.
LibraryReference::LibraryReference() { QcsLoader::instance().initialize(); }

LibraryReference::~LibraryReference() { QcsLoader::instance().finalize(); }

ConfigurationInterfaces QCSAccess(const vel::WideString& machine) {
  QcsConfigurationDescriptor descriptor;
  if (!machine.empty()) {
    descriptor.fields |= QcsConfigurationDescriptor::kHasMachineName;
    descriptor.machineName = machine.c_str();
  }

  ConfigurationInterfaces interfaces;
  HResult result = hresult::kOk;
  interfaces.storage = QcsLoader::instance().getConfigurationEx(&descriptor, result);
  if (result == hresult::kNoConfigurationInterface)
    throw WithLocation(QCSDvkCfgInterfaceNotFound());
  if (Failed(result))
    throw WithLocation(
        QCSException("Failed to get FMK Configuration interface for Dorvik", result));

  result = Query(*interfaces.storage, interfaces.synchronizedConfiguration);
  if (!interfaces.synchronizedConfiguration)
    throw WithLocation(QCSException("Failed to get FMK Synchronize Interface", result));
  return interfaces;
}

}  // namespace kq::dorvik::config::qcs
