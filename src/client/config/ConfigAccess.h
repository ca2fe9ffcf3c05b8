#pragma once

#include <cstdarg>
#include <cstdint>
#include <span>

#include "hoskel.h"
#include "kq/dorvik/dorcfg/IConfig2.h"
#include "kq/dorvik/dorcfg/IConfigEx.h"
#include "kq/vel/QuarnURL.h"
#include "kq/vel/RefPtr.h"
#include "kq/vel/Vector.h"
#include "quarn/hxstatic/VarData.h"

namespace kq::client {

// This machine's configuration in the caller's terms: the bodies of the exports of the same names,
// for arguments that have been checked and outs that have been cleared. Any thread may call, and
// each change is one transaction.
class ConfigAccess {
 public:
  ConfigAccess();

  void getProcesses(QRBStringList* names, uint32_t* count);
  bool processExists(const char* name);
  void newProcess(const char* name);
  void deleteProcess(const char* name);
  void startProcess(const char* name) { setProcessRunning(name, true); }
  void stopProcess(const char* name) { setProcessRunning(name, false); }
  bool processIsRunning(const char* name);

  void getFolders(const char* path, QRBStringList* names, uint32_t* count);
  bool folderExists(const char* path, const char* name);
  void newFolder(const char* path, const char* name);
  void deleteFolder(const char* path, const char* name) { deleteChild(path, name, Kind::Folder); }

  void getVariables(const char* path, QRBStringList* names, uint32_t* count);
  bool variableExists(const char* path, const char* name);
  void newVariable(const char* path, const char* name);
  void newVariableCollection(const char* path, std::span<const char* const> names,
                             uint32_t bufferCount, bool flag);
  void deleteVariable(const char* path, const char* name) { deleteChild(path, name, Kind::Monad); }
  void getVariableAttribute(const char* path, const char* name, QRBVariableAttribute attribute,
                            void* value);
  void setVariableAttribute(const char* path, const char* name, QRBVariableAttribute attribute,
                            va_list arguments);

 private:
  using Kind = dorvik::dorcfg::NodeKind;

  void setProcessRunning(const char* name, bool running);

  // The node that a caller means: the one of exactly that name, else the one without its quotes.
  vel::QuarnURL resolve(const char* path, const char* name);
  // Whole paths, in stored order.
  vel::Vector<vel::QuarnURL> childrenOfKind(const vel::QuarnURL& parent, Kind kind);
  bool isVariable(const vel::QuarnURL& node);
  void deleteChild(const char* path, const char* name, Kind kind);

  const vel::RefPtr<dorvik::dorcfg::IConfig2> config_;
  dorvik::dorcfg::IConfigEx& extension_;
  const VarData defaultAttributes_;  // Those of a new variable.
};

}  // namespace kq::client
