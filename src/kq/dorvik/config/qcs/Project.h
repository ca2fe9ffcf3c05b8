#pragma once

#include "kq/dorvik/config/qcs/ClassConfiguration.h"
#include "kq/dorvik/config/qcs/DatabaseLocation.h"
#include "kq/dorvik/config/qcs/Process.h"
#include "kq/dorvik/config/qcs/SerialPort.h"

namespace kq::dorvik::config::qcs {

// Owns its settings and serial ports. The processes that it lists belong to the root.
class Project : public TypedObject<Project, schema::Project> {
 public:
  using TypedObject::TypedObject;

  vel::WideString getName() const { return GetString(*this, Id::kName); }
  void setName(const vel::WideString& text) { SetString(*this, Id::kName, text); }

  bool isActive() const { return GetBoolean(*this, Id::kActive); }
  void setActive(bool value) { SetBoolean(*this, Id::kActive, value); }

  security::ACL getACL() const { return GetACL(*this, Id::kACL); }
  void setACL(const security::ACL& acl) { SetACL(*this, Id::kACL, acl); }

  bool getFlag0A() const { return GetBoolean(*this, Id::kFlag0A); }
  void setFlag0A(bool value) { SetBoolean(*this, Id::kFlag0A, value); }

  vel::WideString getText10() const { return GetString(*this, Id::kText10); }
  void setText10(const vel::WideString& text) { SetString(*this, Id::kText10, text); }

  vel::Vector<ClassConfiguration> getSettings() const {
    return GetReferenceArray<ClassConfiguration>(*this, Id::kSettings);
  }
  void setSettings(const vel::Vector<ClassConfiguration>& list) {
    SetReferenceArray(*this, Id::kSettings, list);
  }

  vel::Vector<SerialPort> getSerialPorts() const {
    return GetReferenceArray<SerialPort>(*this, Id::kSerialPorts);
  }
  void setSerialPorts(const vel::Vector<SerialPort>& list) {
    SetReferenceArray(*this, Id::kSerialPorts, list);
  }

  vel::Vector<Process> getProcesses() const {
    return GetReferenceArray<Process>(*this, Id::kProcesses);
  }
  void setProcesses(const vel::Vector<Process>& list) {
    SetReferenceArray(*this, Id::kProcesses, list);
  }

  DatabaseLocation getInformation() const;
  void setInformation(const DatabaseLocation& location);

  vel::RefPtr<ICredentials> getCredentials(const CredentialsFactory& factory) const {
    return GetCredentials(*this, Id::kCredentials, factory);
  }
  void setCredentials(const ICredentials& credentials) {
    SetCredentials(*this, Id::kCredentials, credentials);
  }
  void copyCredentials(const Project& source) { CopyBlobData(source, *this, Id::kCredentials); }

  vel::RefPtr<ICredentials> getCredentials2(const CredentialsFactory& factory) const {
    return GetCredentials(*this, Id::kCredentials2, factory);
  }
  void setCredentials2(const ICredentials& credentials) {
    SetCredentials(*this, Id::kCredentials2, credentials);
  }
  void copyCredentials2(const Project& source) { CopyBlobData(source, *this, Id::kCredentials2); }

  // Deletes the serial ports and the settings, then this project.
  void deleteTree();

  static void copyFrom(const Project& source, Configuration& destination, Project& target);
};

}  // namespace kq::dorvik::config::qcs
