#pragma once

#include <cstdint>

#include "kq/dorvik/config/qcs/Dorvik.h"
#include "kq/dorvik/config/qcs/QCSAccess.h"

namespace kq::dorvik::config::qcs {

// One open configuration. Threads may share it, and take turns through SharedLock.
class Configuration {
 public:
  // An empty name stands for this machine. Throws as QCSAccess does.
  explicit Configuration(const vel::WideString& machine = {});

  // Throws QCSDorvikObjNotFound when the database has none.
  Dorvik getRoot() const;

  // A new root comes with an active project "Default", and is committed. Takes the gate itself.
  Dorvik getOrCreateRoot();

  // Throws NotFound2 for the default Guid.
  Object getObject(const vel::Guid& key) const;

  void commit();

  uint64_t countObjects() const;
  bool isConfiguration(const vel::Guid& id);

  // Differs from the previous answer if any process has committed a change in between. It takes
  // microseconds and no SharedLock, so it may be polled.
  uint64_t getChangeStamp() const;

  // Reads the whole file, and throws where it is damaged. A database that can't check does
  // nothing. It takes no SharedLock, and its time grows with the size of the file.
  void checkFile() const;

  IqcsStorage& storage() const { return *interfaces_.storage; }
  IqcsSynchronizedConfiguration& synchronizedConfiguration() const {
    return *interfaces_.synchronizedConfiguration;
  }

 private:
  LibraryReference library_;  // First, so that the libraries outlive the interfaces.
  ConfigurationInterfaces interfaces_;
  vel::Guid configurationId_;
};

}  // namespace kq::dorvik::config::qcs
