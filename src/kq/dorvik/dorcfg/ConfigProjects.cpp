#include "kq/dorvik/dorcfg/Config.h"
#include "security/Principals.h"

namespace kq::dorvik::dorcfg {
namespace {

using vel::WideString;

security::ACL NewProjectACL() {
  security::ACL acl;
  acl.setACE(security::ACE(vel::Guid(), security::kEveryoneGuid, security::AccessRights()));
  return acl;
}

}  // namespace

void Config::newProject(const WideString& name, bool active, const DatabaseLocation& info) {
  transact([&] {
    std::optional<qcs::Project> project = root_.tryFindProject(name);
    if (!project) {
      project = qcs::Project::create(configuration_);
      project->setName(name);
      project->setACL(NewProjectACL());
      root_.addProject(*project);
    }
    project->setInformation(info);
    project->setActive(active);
  });
}

void Config::deleteProject(const WideString& name) {
  transact([&] {
    qcs::Project project = root_.findProject(name);
    root_.removeProject(project);
    DeleteObject(project);
  });
}

void Config::setProject(const WideString& name) {
  transact([&] {
    std::optional<qcs::Project> target;
    for (qcs::Project& project : root_.getProjects()) {
      if (project.getName() == name) target = project;
      if (project.isActive()) project.setActive(false);
    }
    if (!target)
      throw WithLocation(vel::NonexistentException2("Could not find this project in the database"));
    target->setActive(true);
  });
}

WideString Config::getActiveProject() {
  const qcs::SharedLock lock(configuration_);
  for (const qcs::Project& project : root_.getProjects())
    if (project.isActive()) return project.getName();
  throw WithLocation(vel::NonexistentException2("No Active Project was found"));
}

void Config::moveProject(const WideString& oldName, const WideString& newName) {
  transact([&] {
    qcs::Project project = root_.findProject(oldName);
    if (root_.hasProject(newName))
      throw WithLocation(vel::DuplicateException2("A project with the new name already exists."));
    project.setName(newName);
  });
}

void Config::setProjectProcesses(const WideString& project,
                                 const vel::Vector<WideString>& processes) {
  transact([&] {
    qcs::Project owner = root_.findProject(project);
    vel::Vector<qcs::Process> members;
    for (const WideString& name : processes) members.push_back(root_.findProcess(name));
    owner.setProcesses(members);
  });
}

void Config::setProjectSetting(const WideString& project, const WideString& setting,
                               const VarData& value) {
  transact([&] {
    qcs::Project owner = root_.findProject(project);
    vel::Vector<qcs::ClassConfiguration> settings = owner.getSettings();
    for (qcs::ClassConfiguration& existing : settings)
      if (existing.getName() == setting) return existing.setValue(value);

    auto& added = settings.emplace_back(qcs::ClassConfiguration::create(configuration_));
    added.setName(setting);
    added.setValue(value);
    owner.setSettings(settings);
  });
}

void Config::setProjectCredentials(const WideString& project, const ICredentials& credentials) {
  transact([&] { root_.findProject(project).setCredentials(credentials); });
}

void Config::setProjectCredentials2(const WideString& project, const ICredentials& credentials) {
  transact([&] { root_.findProject(project).setCredentials2(credentials); });
}

vel::RefPtr<ICredentials> Config::getProjectCredentials(const WideString& project,
                                                        const CredentialsFactory& factory) {
  const qcs::SharedLock lock(configuration_);
  return root_.findProject(project).getCredentials(factory);
}

vel::RefPtr<ICredentials> Config::getProjectCredentials2(const WideString& project,
                                                         const CredentialsFactory& factory) {
  const qcs::SharedLock lock(configuration_);
  return root_.findProject(project).getCredentials2(factory);
}

}  // namespace kq::dorvik::dorcfg
