#pragma once

#include <cstdint>

#include "kq/dorvik/config/qcs/Credentials.h"
#include "kq/dorvik/config/qcs/DatabaseLocation.h"
#include "kq/vel/AbsTime.h"
#include "kq/vel/Interface.h"
#include "kq/vel/OstrelURL.h"
#include "kq/vel/QuarnURL.h"
#include "kq/vel/RefCounted.h"
#include "kq/vel/RefPtr.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "quarn/hxstatic/VarData.h"
#include "security/ACL.h"

namespace kq::dorvik::dorcfg {

using config::qcs::CredentialsFactory;
using config::qcs::DatabaseLocation;
using config::qcs::ICredentials;

enum class NodeKind : uint32_t { Process = 0, Folder = 1, Monad = 2 };

// The configuration of a variable engine: a tree of processes, folders and monads, and projects.
// A monad of the class "Tag" is a variable, any other an I/O server.
//
// Any thread may call. Each operation takes its turn with all other threads and processes (Timeout
// after ten seconds), and is on the disk when it returns; one that throws has changed nothing.
// IConfigEx makes one transaction of several.
//
// Names compare without regard to case, and a path begins with a process. What doesn't exist is a
// NonexistentException, a name that is taken a DuplicateException, an empty name or an unsuitable
// path an InvalidArgument, and a failure of the database a QCSException.
//
// The order of the operations is fixed.
class IConfig : public vel::RefCountedInterface<IConfig> {
 public:
  // Replaces both lists. Each child is a relative URL of one component, in stored order. The
  // children of a URL without components are the processes.
  virtual void getChildren(const vel::QuarnURL& parent, vel::Vector<vel::QuarnURL>& children,
                           vel::Vector<NodeKind>& kinds) = 0;
  // Appends the paths of the folders and monads below, depth first and the last child first.
  virtual void EnumerateNodes(const vel::QuarnURL& path, vel::Vector<vel::QuarnURL>& nodes) = 0;
  // Also renames. Processes, and only they, are at the top, and no node can be below itself
  // (InvalidOperation).
  virtual void moveNode(const vel::QuarnURL& from, const vel::QuarnURL& to) = 0;
  // With everything below it.
  virtual void deleteNode(const vel::QuarnURL& path) = 0;
  // Replaces a monad of that name.
  virtual void newFolder(const vel::WideString& name, const vel::QuarnURL& parent) = 0;

  // Sets the entry of a user or group of the local user store: it is granted the chosen rights.
  virtual void newSecurity(const vel::QuarnURL& path, const vel::WideString& principal,
                           bool isGroup, bool right1, bool right2, bool right8) = 0;
  // Grants or denies the host every right.
  virtual void setProcessHostAccess(const vel::WideString& process, const vel::WideString& host,
                                    bool allow) = 0;
  // The node's own list. The machine of an absolute URL is passed over.
  virtual security::ACL getACL(const vel::QuarnURL& path) = 0;
  virtual void setACL(const vel::QuarnURL& path, const security::ACL& acl) = 0;
  // One list for each name.
  virtual void setACLs(const vel::QuarnURL& parent, const vel::Vector<vel::WideString>& childNames,
                       const vel::Vector<security::ACL>& acls) = 0;

  virtual void setProjectCredentials(const vel::WideString& project,
                                     const ICredentials& credentials) = 0;
  virtual void setProjectCredentials2(const vel::WideString& project,
                                      const ICredentials& credentials) = 0;
  virtual vel::RefPtr<ICredentials> getProjectCredentials(const vel::WideString& project,
                                                          const CredentialsFactory& factory) = 0;
  virtual vel::RefPtr<ICredentials> getProjectCredentials2(const vel::WideString& project,
                                                           const CredentialsFactory& factory) = 0;
  // Updates the project if it exists. Other projects stay active.
  virtual void newProject(const vel::WideString& name, bool active,
                          const DatabaseLocation& info) = 0;
  virtual void deleteProject(const vel::WideString& name) = 0;
  // Makes it the only active one.
  virtual void setProject(const vel::WideString& name) = 0;
  // The first that is active.
  virtual vel::WideString getActiveProject() = 0;
  virtual void moveProject(const vel::WideString& oldName, const vel::WideString& newName) = 0;

  // Refuses the names that the system reserves. Overwriting keeps the children and the ACL.
  virtual void newProcess(const vel::WideString& name, bool running, bool flagA,
                          const DatabaseLocation& a, bool flagB, const DatabaseLocation& b,
                          const vel::AbsTime& time, uint32_t option, bool overwrite) = 0;
  virtual bool processExists(const vel::WideString& name) = 0;
  // Replaces the list.
  virtual void getProcesses(vel::Vector<vel::WideString>& names) = 0;
  virtual void setProcessRunning(const vel::WideString& name, bool running) = 0;
  virtual bool isProcessRunning(const vel::WideString& name) = 0;
  virtual void setProcessFlagA(const vel::WideString& name, bool flag) = 0;
  virtual bool getProcessFlagA(const vel::WideString& name) = 0;
  virtual void setProcessFlagB(const vel::WideString& name, bool flag) = 0;
  virtual bool getProcessFlagB(const vel::WideString& name) = 0;
  // Both A and B.
  virtual void setProcessDatabases(const vel::WideString& name,
                                   const DatabaseLocation& location) = 0;
  virtual DatabaseLocation getProcessDatabaseA(const vel::WideString& name) = 0;
  // A location without a machine gives a URL without components.
  virtual vel::OstrelURL getProcessDatabaseURLA(const vel::WideString& name) = 0;
  virtual vel::AbsTime getProcessTime(const vel::WideString& name) = 0;
  virtual DatabaseLocation getProcessDatabaseB(const vel::WideString& name) = 0;
  virtual vel::OstrelURL getProcessDatabaseURLB(const vel::WideString& name) = 0;
  virtual void setProcessOption(const vel::WideString& name, uint32_t option) = 0;
  virtual uint32_t getProcessOption(const vel::WideString& name) = 0;
  virtual void setProjectProcesses(const vel::WideString& project,
                                   const vel::Vector<vel::WideString>& processes) = 0;
  // Replaces the list by the machine-relative paths of all variables below the process.
  virtual void getTags(const vel::WideString& process, vel::Vector<vel::QuarnURL>& tags) = 0;

  // These three have the class's plug-in check the attributes. A refusal is a BadAttribute, and any
  // other of the library's exceptions at that stage becomes a VELExceptionCopy.

  // Only a monad can be overwritten; it keeps its connections and its ACL.
  virtual void newMonad(const vel::WideString& className, const vel::WideString& name,
                        const vel::QuarnURL& parent, const VarData& attributes, bool overwrite) = 0;
  // Without `replace`, dictionaries are merged into the stored ones, level by level.
  virtual void modifyMonad(const vel::QuarnURL& monad, const VarData& attributes, bool replace) = 0;
  // Creates or updates a monad for each name, replacing a node of another kind or class. The lists
  // are equally long, except that `acls` may be empty.
  virtual void mergeMonads(const vel::Vector<vel::WideString>& classNames,
                           const vel::Vector<vel::WideString>& names, const vel::QuarnURL& parent,
                           const vel::Vector<VarData>& attributes,
                           const vel::Vector<security::ACL>& acls) = 0;

  // For these two, a node that is no monad doesn't exist.
  virtual VarData getMonadAttributes(const vel::QuarnURL& monad) = 0;
  virtual vel::WideString getMonadClass(const vel::QuarnURL& monad) = 0;

  virtual void setProjectSetting(const vel::WideString& project, const vel::WideString& setting,
                                 const VarData& value) = 0;
  virtual vel::Vector<vel::WideString> getMonadClasses() = 0;
  // As getTags, for the other monads.
  virtual void getIOServers(const vel::WideString& process,
                            vel::Vector<vel::QuarnURL>& servers) = 0;
  // The sink is a monad or a path inside one (else NotFound). A connection may be there twice.
  virtual void newConnection(const vel::QuarnURL& source, const vel::QuarnURL& sink) = 0;
  // Deletes the first that matches; NotFound when none does.
  virtual void deleteConnection(const vel::QuarnURL& source, const vel::QuarnURL& sink) = 0;
  // Changes the settings that the dictionary names, such as "PortType", and keeps the others.
  virtual void setSerialPort(const vel::WideString& project, uint32_t port,
                             const VarData& attributes) = 0;

 protected:
  ~IConfig() = default;
};

class IConfig2 : public IConfig, public vel::Interface {
 public:
  virtual void newProcess2(const vel::WideString& name, bool running, bool flagA,
                           const DatabaseLocation& a, bool flagB, const DatabaseLocation& b,
                           const vel::AbsTime& time, uint32_t option, const VarData& attributes,
                           bool overwrite) = 0;
  // Accepts the reserved names too.
  virtual void newReservedProcess(const vel::WideString& name, bool running, bool flagA,
                                  const DatabaseLocation& a, bool flagB, const DatabaseLocation& b,
                                  const vel::AbsTime& time, uint32_t option,
                                  const VarData& attributes, bool overwrite) = 0;
};

// Both open a machine's configuration and store the first reference to it:
//   vel::RefPtr<IConfig2> config;
//   NewConfig(config.put());
// They throw QCSException or QCSDvkCfgInterfaceNotFound when the database can't be opened, and
// QCSDorvikObjNotFound when it was never set up.
void NewConfig(IConfig2** config);
// Monad classes and their plug-ins are still those of this machine.
void NewRemoteConfig(IConfig2** config, const vel::WideString& machine);

// The default database of this machine.
vel::OstrelURL DefaultDatabaseURL();

}  // namespace kq::dorvik::dorcfg
