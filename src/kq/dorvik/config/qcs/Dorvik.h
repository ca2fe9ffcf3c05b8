#pragma once

#include <optional>

#include "kq/dorvik/config/qcs/Class.h"
#include "kq/dorvik/config/qcs/Process.h"
#include "kq/dorvik/config/qcs/Project.h"

namespace kq::dorvik::config::qcs {

// The root of a configuration. Of several objects with one name, which compares without regard to
// case, the first is found. Where there is none, find... throws NonexistentException2.
class Dorvik : public TypedObject<Dorvik, schema::Dorvik> {
 public:
  using TypedObject::TypedObject;

  vel::Vector<Class> getClasses() const { return GetReferenceArray<Class>(*this, Id::kClasses); }
  void setClasses(const vel::Vector<Class>& list) { SetReferenceArray(*this, Id::kClasses, list); }

  vel::Vector<Project> getProjects() const {
    return GetReferenceArray<Project>(*this, Id::kProjects);
  }
  void setProjects(const vel::Vector<Project>& list) {
    SetReferenceArray(*this, Id::kProjects, list);
  }

  vel::Vector<Process> getProcesses() const {
    return GetReferenceArray<Process>(*this, Id::kProcesses);
  }
  void setProcesses(const vel::Vector<Process>& list) {
    SetReferenceArray(*this, Id::kProcesses, list);
  }

  security::ACL getACL() const { return GetACL(*this, Id::kACL); }
  void setACL(const security::ACL& acl) { SetACL(*this, Id::kACL, acl); }

  std::optional<Process> tryFindProcess(const vel::WideString& name) const;
  Process findProcess(const vel::WideString& name) const;

  std::optional<Project> tryFindProject(const vel::WideString& name) const;
  Project findProject(const vel::WideString& name) const;
  bool hasProject(const vel::WideString& name) const { return tryFindProject(name).has_value(); }

  std::optional<Class> tryFindClass(const vel::WideString& name) const;

  // These change only the root's lists.
  void addClass(const Class& monadClass);
  void addProcess(const Process& process);
  void addProject(const Project& project);
  void removeProcess(const Process& process);
  void removeProject(const Project& project);

  // The first component names a process, whatever the URL's kind. A path without components is
  // OutOfRange, and one with ".." a SyntaxError.
  std::optional<Node> tryFindNode(const vel::QuarnURL& path) const;
  Node findNode(const vel::QuarnURL& path) const;
  bool hasNode(const vel::QuarnURL& path) const { return tryFindNode(path).has_value(); }

  // The path of the first variable of that name, depth first; an empty URL when there is none.
  static vel::QuarnURL findTagPath(const vel::WideString& name, const vel::Vector<Node>& nodes);

  // Searches below `scope` or, if that is empty, below each process.
  vel::QuarnURL findTag(const vel::WideString& name, const vel::QuarnURL& scope,
                        bool includeStopped) const;

  // Deletes the classes, the projects and the processes, then the root.
  void deleteTree();

  static void copyFrom(const Dorvik& source, Configuration& destination, Dorvik& target);
};

}  // namespace kq::dorvik::config::qcs
