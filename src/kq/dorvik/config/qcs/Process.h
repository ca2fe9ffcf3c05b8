#pragma once

#include "kq/dorvik/config/qcs/DatabaseLocation.h"
#include "kq/dorvik/config/qcs/Node.h"

namespace kq::dorvik::config::qcs {

// A node at the top of the tree.
class Process : public TypedObject<Process, schema::Process, Node> {
 public:
  using TypedObject::TypedObject;

  bool isRunning() const { return GetBoolean(*this, Id::kRunning); }
  void setRunning(bool value) { SetBoolean(*this, Id::kRunning, value); }

  bool getFlagA() const { return GetBoolean(*this, Id::kFlagA); }
  void setFlagA(bool value) { SetBoolean(*this, Id::kFlagA, value); }

  bool getFlagB() const { return GetBoolean(*this, Id::kFlagB); }
  void setFlagB(bool value) { SetBoolean(*this, Id::kFlagB, value); }

  uint32_t getOption() const { return GetU32(*this, Id::kOption); }
  void setOption(uint32_t value) { SetU32(*this, Id::kOption, value); }

  double getTime() const { return GetF64(*this, Id::kTime); }
  void setTime(double value) { SetF64(*this, Id::kTime, value); }

  vel::WideString getDatabaseProduct() const { return GetString(*this, Id::kDatabaseProduct); }
  void setDatabaseProduct(const vel::WideString& text) {
    SetString(*this, Id::kDatabaseProduct, text);
  }

  vel::WideString getText0E() const { return GetString(*this, Id::kText0E); }
  void setText0E(const vel::WideString& text) { SetString(*this, Id::kText0E, text); }

  vel::WideString getMachineA() const { return GetString(*this, Id::kMachineA); }
  vel::WideString getDatabaseNameA() const { return GetString(*this, Id::kDatabaseNameA); }
  vel::WideString getDatabaseFolderA() const { return GetString(*this, Id::kDatabaseFolderA); }
  DatabaseLocation getDatabaseA() const;
  void setDatabaseA(const DatabaseLocation& location);

  vel::WideString getMachineB() const { return GetString(*this, Id::kMachineB); }
  vel::WideString getDatabaseNameB() const { return GetString(*this, Id::kDatabaseNameB); }
  vel::WideString getDatabaseFolderB() const { return GetString(*this, Id::kDatabaseFolderB); }
  DatabaseLocation getDatabaseB() const;
  void setDatabaseB(const DatabaseLocation& location);

  // Null when the database fails.
  VarData getAttributes() const;
  void setAttributes(const VarData& value) { SetVarData(*this, Id::kAttributes, value); }

  static void copyFrom(const Process& source, Configuration& destination, Process& target);
};

}  // namespace kq::dorvik::config::qcs
