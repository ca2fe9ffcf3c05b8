#include <cstdarg>

#include "client/NameLists.h"
#include "client/Names.h"
#include "client/config/ConfigAccess.h"
#include "client/config/ConfigExport.h"
#include "client/config/ConfigHolder.h"
#include "client/config/VariableAttributes.h"
#include "hoskel.h"

using namespace kq::client;

QRBError QRBNewFolder(const char* path, const char* folder) {
  return ConfigExport([&] {
    ValidatePath(path);
    ValidateFolderName(folder);
    GetConfigAccess()->newFolder(path, folder);
  });
}

QRBError QRBDeleteFolder(const char* path, const char* folder) {
  return ConfigExport([&] {
    ValidatePath(path);
    ValidateFolderName(folder);
    GetConfigAccess()->deleteFolder(path, folder);
  });
}

QRBError QRBFolderExists(const char* path, const char* folder, uint32_t* exists) {
  return ConfigExport([&] {
    ValidateFolderName(folder);
    Require(exists != nullptr);
    ValidatePath(path);
    *exists = GetConfigAccess()->folderExists(path, folder);
  });
}

QRBError QRBGetFolders(const char* path, QRBStringList* folders, uint32_t* count) {
  return ConfigExport([&] {
    ValidatePath(path);
    ClearListOuts(folders, count);
    GetConfigAccess()->getFolders(path, folders, count);
  });
}

QRBError QRBNewVariable(const char* path, const char* variable) {
  return ConfigExport([&] {
    ValidatePath(path);
    ValidateVariableName(variable);
    GetConfigAccess()->newVariable(path, variable);
  });
}

QRBError QRBNewVariableCollection(const char* path, uint64_t count, const char* const* variables,
                                  uint32_t bufferCount, int32_t flag) {
  return ConfigExport([&] {
    ValidatePath(path);
    Require(count != 0 && variables);
    GetConfigAccess()->newVariableCollection(path, {variables, count}, bufferCount, flag != 0);
  });
}

QRBError QRBDeleteVariable(const char* path, const char* variable) {
  return ConfigExport([&] {
    ValidatePath(path);
    ValidateVariableName(variable);
    GetConfigAccess()->deleteVariable(path, variable);
  });
}

QRBError QRBVariableExists(const char* path, const char* variable, uint32_t* exists) {
  return ConfigExport([&] {
    ValidateVariableName(variable);
    Require(exists != nullptr);
    ValidatePath(path);
    *exists = GetConfigAccess()->variableExists(path, variable);
  });
}

QRBError QRBGetVariables(const char* path, QRBStringList* variables, uint32_t* count) {
  return ConfigExport([&] {
    ValidatePath(path);
    ClearListOuts(variables, count);
    GetConfigAccess()->getVariables(path, variables, count);
  });
}

QRBError QRBGetVariableAttribute(const char* path, const char* variable,
                                 QRBVariableAttribute attribute, void* value) {
  return ConfigExport([&] {
    ValidatePath(path);
    ValidateVariableName(variable);
    Require(value != nullptr);
    ClearVariableAttributeOut(attribute, value);
    GetConfigAccess()->getVariableAttribute(path, variable, attribute, value);
  });
}

QRBError QRBSetVariableAttribute(const char* path, const char* variable,
                                 QRBVariableAttribute attribute, ...) {
  va_list arguments;
  va_start(arguments, attribute);
  const QRBError result = QRBSetVariableAttributeV(path, variable, attribute, arguments);
  va_end(arguments);
  return result;
}

QRBError QRBSetVariableAttributeV(const char* path, const char* variable,
                                  QRBVariableAttribute attribute, va_list arguments) {
  return ConfigExport([&] {
    ValidatePath(path);
    ValidateVariableName(variable);
    GetConfigAccess()->setVariableAttribute(path, variable, attribute, arguments);
  });
}
