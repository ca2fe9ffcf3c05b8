/*
 * Brings the configuration interfaces together in one reference-counted object that works on the
 * configuration database of one machine. The operations share configuration_, which supplies locks
 * and commits, and root_, from which processes and nodes are found. Since transact may be nested,
 * an operation can be called within the action of another or of the caller and is then committed
 * with it. RemoteConfig alters one thing only: the root from which monad classes are read.
 */
#pragma once

#include "kq/dorvik/IGetInterface.h"
#include "kq/dorvik/config/qcs/Configuration.h"
#include "kq/dorvik/config/qcs/SharedLock.h"
#include "kq/dorvik/dorcfg/IConfig2.h"
#include "kq/dorvik/dorcfg/IConfigEx.h"

namespace kq::dorvik::dorcfg {

namespace qcs = config::qcs;

// IConfig2 on the configuration database. An operation first checks what needs no database; then
// it reads under a SharedLock, or changes within transact.
class Config : public vel::RefCountedImplementation<IConfig2, vel::RefCountedThreadSafePolicy>,
               public IGetInterface,
               public IConfigEx {
 public:
  // getInterface gives the IConfig2 for both.
  static constexpr uint32_t kConfigId = 1200;
  static constexpr uint32_t kConfig2Id = 1210;

  // An empty name stands for this machine.
  explicit Config(const vel::WideString& machine = {});

  // Gives null for an unknown id. No reference is added for the caller, so the pointer is good
  // only while this object is held.
  vel::Interface* getInterface(uint32_t id) override;

  // The root in which monad classes are looked up.
  virtual const qcs::Dorvik& getClassRoot() const { return root_; }

  // Calls may nest; only the outermost one commits. An exception from `action` passes through, and
  // once an inner call has failed the outermost can't commit either, even if the exception was
  // caught.
  void transact(const std::function<void()>& action) override;
  uint64_t getChangeStamp() override { return configuration_.getChangeStamp(); }

  // ConfigNodes.cpp
  void getChildren(const vel::QuarnURL& parent, vel::Vector<vel::QuarnURL>& children,
                   vel::Vector<NodeKind>& kinds) override;
  // Adds to `nodes` without clearing it. Goes into folders but not below monads, and leaves out
  // the node at `path` itself.
  void EnumerateNodes(const vel::QuarnURL& path, vel::Vector<vel::QuarnURL>& nodes) override;
  void moveNode(const vel::QuarnURL& from, const vel::QuarnURL& to) override;
  void deleteNode(const vel::QuarnURL& path) override;
  // Fails if a folder of this name exists, but replaces a node of another kind.
  void newFolder(const vel::WideString& name, const vel::QuarnURL& parent) override;
  // The tags are the monads of the class tag::kClassName at any depth; getIOServers gives the
  // other monads.
  void getTags(const vel::WideString& process, vel::Vector<vel::QuarnURL>& tags) override;
  void getIOServers(const vel::WideString& process, vel::Vector<vel::QuarnURL>& servers) override;
  // Empty for an empty path, for a node that isn't there and for one of no known kind.
  std::optional<NodeKind> findNodeKind(const vel::QuarnURL& path) override;
  std::optional<NodeDescription> describeNode(const vel::QuarnURL& path) override;

  // ConfigAccessLists.cpp
  void newSecurity(const vel::QuarnURL& path, const vel::WideString& principal, bool isGroup,
                   bool right1, bool right2, bool right8) override;
  void setProcessHostAccess(const vel::WideString& process, const vel::WideString& host,
                            bool allow) override;
  security::ACL getACL(const vel::QuarnURL& path) override;
  void setACL(const vel::QuarnURL& path, const security::ACL& acl) override;
  // Sets `acls[i]` on the child `childNames[i]` of `parent`, for all of them or, if a child is
  // missing, for none.
  void setACLs(const vel::QuarnURL& parent, const vel::Vector<vel::WideString>& childNames,
               const vel::Vector<security::ACL>& acls) override;

  // ConfigProjects.cpp
  void setProjectCredentials(const vel::WideString& project,
                             const ICredentials& credentials) override;
  void setProjectCredentials2(const vel::WideString& project,
                              const ICredentials& credentials) override;
  vel::RefPtr<ICredentials> getProjectCredentials(const vel::WideString& project,
                                                  const CredentialsFactory& factory) override;
  vel::RefPtr<ICredentials> getProjectCredentials2(const vel::WideString& project,
                                                   const CredentialsFactory& factory) override;
  void newProject(const vel::WideString& name, bool active, const DatabaseLocation& info) override;
  void deleteProject(const vel::WideString& name) override;
  void setProject(const vel::WideString& name) override;
  vel::WideString getActiveProject() override;
  void moveProject(const vel::WideString& oldName, const vel::WideString& newName) override;
  void setProjectProcesses(const vel::WideString& project,
                           const vel::Vector<vel::WideString>& processes) override;
  void setProjectSetting(const vel::WideString& project, const vel::WideString& setting,
                         const VarData& value) override;

  // ConfigProcesses.cpp
  void newProcess(const vel::WideString& name, bool running, bool flagA, const DatabaseLocation& a,
                  bool flagB, const DatabaseLocation& b, const vel::AbsTime& time, uint32_t option,
                  bool overwrite) override;
  bool processExists(const vel::WideString& name) override;
  void getProcesses(vel::Vector<vel::WideString>& names) override;
  void setProcessRunning(const vel::WideString& name, bool running) override;
  bool isProcessRunning(const vel::WideString& name) override;
  void setProcessFlagA(const vel::WideString& name, bool flag) override;
  bool getProcessFlagA(const vel::WideString& name) override;
  void setProcessFlagB(const vel::WideString& name, bool flag) override;
  bool getProcessFlagB(const vel::WideString& name) override;
  void setProcessDatabases(const vel::WideString& name, const DatabaseLocation& location) override;
  DatabaseLocation getProcessDatabaseA(const vel::WideString& name) override;
  vel::OstrelURL getProcessDatabaseURLA(const vel::WideString& name) override;
  vel::AbsTime getProcessTime(const vel::WideString& name) override;
  DatabaseLocation getProcessDatabaseB(const vel::WideString& name) override;
  vel::OstrelURL getProcessDatabaseURLB(const vel::WideString& name) override;
  void setProcessOption(const vel::WideString& name, uint32_t option) override;
  uint32_t getProcessOption(const vel::WideString& name) override;
  void newProcess2(const vel::WideString& name, bool running, bool flagA, const DatabaseLocation& a,
                   bool flagB, const DatabaseLocation& b, const vel::AbsTime& time, uint32_t option,
                   const VarData& attributes, bool overwrite) override;
  // Takes reserved names too, but no empty or invalid one. With `overwrite`, an existing process
  // gets the new settings; otherwise it is a duplicate.
  void newReservedProcess(const vel::WideString& name, bool running, bool flagA,
                          const DatabaseLocation& a, bool flagB, const DatabaseLocation& b,
                          const vel::AbsTime& time, uint32_t option, const VarData& attributes,
                          bool overwrite) override;

  // ConfigMonads.cpp
  void newMonad(const vel::WideString& className, const vel::WideString& name,
                const vel::QuarnURL& parent, const VarData& attributes, bool overwrite) override;
  // With `replace`, `attributes` become the whole value; otherwise they are merged into the stored
  // ones.
  void modifyMonad(const vel::QuarnURL& monad, const VarData& attributes, bool replace) override;
  // Brings the children of `parent` named here to the given state and leaves the others alone.
  // `acls` is either empty or holds one for each name.
  void mergeMonads(const vel::Vector<vel::WideString>& classNames,
                   const vel::Vector<vel::WideString>& names, const vel::QuarnURL& parent,
                   const vel::Vector<VarData>& attributes,
                   const vel::Vector<security::ACL>& acls) override;
  VarData getMonadAttributes(const vel::QuarnURL& monad) override;
  vel::WideString getMonadClass(const vel::QuarnURL& monad) override;
  vel::Vector<vel::WideString> getMonadClasses() override;

  // ConfigConnections.cpp
  void newConnection(const vel::QuarnURL& source, const vel::QuarnURL& sink) override;
  void deleteConnection(const vel::QuarnURL& source, const vel::QuarnURL& sink) override;

  // ConfigSerialPorts.cpp
  void setSerialPort(const vel::WideString& project, uint32_t port,
                     const VarData& attributes) override;

 private:
  // Must stand before root_, which the constructor takes from it; members are initialized in the
  // order of declaration.
  qcs::Configuration configuration_;
  qcs::Dorvik root_;

  // These belong to the thread that holds the transaction gate.
  uint32_t transactionDepth_ = 0;
  // Set as an action throws, and cleared as the next outermost transaction begins.
  bool innerFailure_ = false;
};

// Has the nodes of the named machine, and the monad classes of this one.
class RemoteConfig : public Config {
 public:
  explicit RemoteConfig(const vel::WideString& machine)
      : Config(machine), localRoot_(localConfiguration_.getRoot()) {}

  // Keeps class lookups on this machine, where the libraries they name are loaded.
  const qcs::Dorvik& getClassRoot() const override { return localRoot_; }

 private:
  // Opened without a name, so for this machine; must stand before localRoot_, which is taken from
  // it.
  qcs::Configuration localConfiguration_;
  qcs::Dorvik localRoot_;
};

}  // namespace kq::dorvik::dorcfg
