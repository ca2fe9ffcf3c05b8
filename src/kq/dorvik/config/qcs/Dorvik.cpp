#include "kq/dorvik/config/qcs/Dorvik.h"

#include "interfaces/TagAttributes.h"
#include "kq/dorvik/config/qcs/Monad.h"

namespace kq::dorvik::config::qcs {
namespace {

constexpr NamedList kClassList{schema::Dorvik::kClasses, Class::kClass, schema::Class::kName};
constexpr NamedList kProjectList{schema::Dorvik::kProjects, Project::kClass,
                                 schema::Project::kName};
constexpr NamedList kProcessList{schema::Dorvik::kProcesses, Process::kClass, schema::Node::kName};

vel::NonexistentException2 Missing(const char* what, const vel::WideString& name) {
  return vel::NonexistentException2(vel::AnsiString(what) + " \"" + vel::AnsiString(name) + '"');
}

bool IsTag(const Node& node) {
  return node.getKind() == ObjectKind::Monad && Monad(node).getClassName() == tag::kClassName;
}

}  // namespace

std::optional<Process> Dorvik::tryFindProcess(const vel::WideString& name) const {
  return std::optional<Process>(FindElement(*this, kProcessList, name));
}

Process Dorvik::findProcess(const vel::WideString& name) const {
  if (const auto process = tryFindProcess(name)) return *process;
  throw WithLocation(Missing("Process", name));
}

std::optional<Project> Dorvik::tryFindProject(const vel::WideString& name) const {
  return std::optional<Project>(FindElement(*this, kProjectList, name));
}

Project Dorvik::findProject(const vel::WideString& name) const {
  if (const auto project = tryFindProject(name)) return *project;
  throw WithLocation(Missing("Project", name));
}

std::optional<Class> Dorvik::tryFindClass(const vel::WideString& name) const {
  return std::optional<Class>(FindElement(*this, kClassList, name));
}

void Dorvik::addClass(const Class& monadClass) { AppendElement(*this, kClassList, monadClass); }
void Dorvik::addProcess(const Process& process) { AppendElement(*this, kProcessList, process); }
void Dorvik::addProject(const Project& project) { AppendElement(*this, kProjectList, project); }
void Dorvik::removeProcess(const Process& process) { RemoveElement(*this, kProcessList, process); }
void Dorvik::removeProject(const Project& project) { RemoveElement(*this, kProjectList, project); }

Node Dorvik::findNode(const vel::QuarnURL& path) const {
  Node node = findProcess(path[0].name());
  for (uint32_t i = 1; i < path.size(); ++i) node = node.findChild(path[i].name());
  return node;
}

std::optional<Node> Dorvik::tryFindNode(const vel::QuarnURL& path) const {
  std::optional<Node> node = tryFindProcess(path[0].name());
  for (uint32_t i = 1; node && i < path.size(); ++i) node = node->tryFindChild(path[i].name());
  return node;
}

vel::QuarnURL Dorvik::findTagPath(const vel::WideString& name, const vel::Vector<Node>& nodes) {
  for (const Node& node : nodes) {
    if (node.getName() == name && IsTag(node)) return node.getPath();
    if (vel::QuarnURL path = findTagPath(name, node.getChildren()); !path.empty()) return path;
  }
  return {};
}

vel::QuarnURL Dorvik::findTag(const vel::WideString& name, const vel::QuarnURL& scope,
                              bool includeStopped) const {
  vel::Vector<Node> tops;
  if (scope.empty()) {
    for (const Process& process : getProcesses())
      if (includeStopped || process.isRunning()) tops.push_back(process);
  } else {
    tops.push_back(findNode(scope));
  }

  for (const Node& top : tops)
    if (vel::QuarnURL path = findTagPath(name, top.getChildren()); !path.empty()) return path;
  throw WithLocation(Missing("Tag", name));
}

void Dorvik::deleteTree() {
  DeleteObjects(getClasses());
  DeleteObjects(getProjects());
  DeleteObjects(getProcesses());
  remove();
}

void Dorvik::copyFrom(const Dorvik& source, Configuration& destination, Dorvik& target) {
  target.refreshID();
  target.setClasses(CopyObjects(source.getClasses(), destination));
  target.setProjects(CopyObjects(source.getProjects(), destination));
  target.setProcesses(CopyObjects(source.getProcesses(), destination));
  target.setACL(source.getACL());
}

}  // namespace kq::dorvik::config::qcs
