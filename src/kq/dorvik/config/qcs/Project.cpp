#include "kq/dorvik/config/qcs/Project.h"

namespace kq::dorvik::config::qcs {

DatabaseLocation Project::getInformation() const {
  return {GetString(*this, Id::kMachine), GetString(*this, Id::kDatabaseName),
          GetString(*this, Id::kDatabaseFolder)};
}

void Project::setInformation(const DatabaseLocation& location) {
  SetString(*this, Id::kMachine, location.machine);
  SetString(*this, Id::kDatabaseName, location.databaseName);
  SetString(*this, Id::kDatabaseFolder, location.databaseFolder);
}

void Project::deleteTree() {
  DeleteObjects(getSerialPorts());
  DeleteObjects(getSettings());
  remove();
}

// The list of processes stays behind: they belong to the source's root.
void Project::copyFrom(const Project& source, Configuration& destination, Project& target) {
  target.refreshID();
  target.setSettings(CopyObjects(source.getSettings(), destination));
  target.setSerialPorts(CopyObjects(source.getSerialPorts(), destination));
  target.setName(source.getName());
  target.setInformation(source.getInformation());
  target.setFlag0A(source.getFlag0A());
  target.setText10(source.getText10());
  target.setActive(source.isActive());
  target.setACL(source.getACL());
  target.copyCredentials(source);
  target.copyCredentials2(source);
}

}  // namespace kq::dorvik::config::qcs
