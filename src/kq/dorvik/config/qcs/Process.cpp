#include "kq/dorvik/config/qcs/Process.h"

namespace kq::dorvik::config::qcs {

DatabaseLocation Process::getDatabaseA() const {
  return {getMachineA(), getDatabaseNameA(), getDatabaseFolderA()};
}

void Process::setDatabaseA(const DatabaseLocation& location) {
  SetString(*this, Id::kMachineA, location.machine);
  SetString(*this, Id::kDatabaseNameA, location.databaseName);
  SetString(*this, Id::kDatabaseFolderA, location.databaseFolder);
}

DatabaseLocation Process::getDatabaseB() const {
  return {getMachineB(), getDatabaseNameB(), getDatabaseFolderB()};
}

void Process::setDatabaseB(const DatabaseLocation& location) {
  SetString(*this, Id::kMachineB, location.machine);
  SetString(*this, Id::kDatabaseNameB, location.databaseName);
  SetString(*this, Id::kDatabaseFolderB, location.databaseFolder);
}

VarData Process::getAttributes() const {
  try {
    return GetVarData(*this, Id::kAttributes);
  } catch (const QCSException&) {
    return {};
  }
}

void Process::copyFrom(const Process& source, Configuration& destination, Process& target) {
  Node::copyFrom(source, destination, target);
  target.setDatabaseA(source.getDatabaseA());
  target.setTime(source.getTime());
  target.setDatabaseB(source.getDatabaseB());
  target.setDatabaseProduct(source.getDatabaseProduct());
  target.setText0E(source.getText0E());
  target.setOption(source.getOption());
  target.setRunning(source.isRunning());
  target.setFlagA(source.getFlagA());
  target.setFlagB(source.getFlagB());
  target.setAttributes(source.getAttributes());
}

}  // namespace kq::dorvik::config::qcs
