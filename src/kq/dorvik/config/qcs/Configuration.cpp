#include "kq/dorvik/config/qcs/Configuration.h"

#include "kq/dorvik/config/qcs/SharedLock.h"

namespace kq::dorvik::config::qcs {
namespace {

constexpr int32_t kWithDerivedClasses = 1;

ComPtr<IqcsEnumID> Enumerate(IqcsStorage& storage, IUnknown* query) {
  ComPtr<IqcsEnumID> ids;
  ThrowIfFailed(storage.EnumObjects(query, ids.put()), storage, "IqcsStorage::EnumObjects");
  return ids;
}

std::optional<vel::Guid> Next(IqcsEnumID& ids) {
  vel::Guid id;
  uint32_t fetched = 0;
  ThrowIfFailed(ids.Next(1, &id, &fetched), ids, "IqcsEnumID::Next");
  if (fetched != 1) return std::nullopt;
  return id;
}

template <typename Interface>
ComPtr<Interface> Require(IqcsStorage& storage, const char* failure) {
  ComPtr<Interface> found;
  const HResult result = Query(storage, found);
  if (!found) throw WithLocation(QCSException(failure, result));
  return found;
}

}  // namespace

Configuration::Configuration(const vel::WideString& machine) : interfaces_(QCSAccess(machine)) {}

Dorvik Configuration::getRoot() const {
  ComPtr<IUnknown> query;
  ThrowIfFailed(storage().CreateObjectQuery(Dorvik::kClass, kWithDerivedClasses, 0, query.put()),
                storage(), "IqcsStorage::CreateObjectQuery");
  const auto id = Next(*Enumerate(storage(), query.get()));
  if (!id) throw WithLocation(QCSDorvikObjNotFound());
  return Dorvik(getObject(*id));
}

Dorvik Configuration::getOrCreateRoot() {
  const SharedLock lock(*this);
  try {
    return getRoot();
  } catch (const QCSDorvikObjNotFound&) {
    // Only here is it certain that there is none. After any other failure a new root would be a
    // second one.
  }

  Dorvik root = Dorvik::create(*this);
  Project project = Project::create(*this);
  project.setName(u"Default");
  project.setActive(true);
  root.setProjects({project});
  commit();
  return root;
}

Object Configuration::getObject(const vel::Guid& key) const {
  if (key.isDefault()) throw WithLocation(vel::NotFound2("Storage Key"));
  ComPtr<IqcsObject> object;
  ThrowIfFailed(storage().GetObject(key, object.put()), storage(), "IqcsStorage::GetObject");
  return Object(object.get());
}

void Configuration::commit() {
  ComPtr<IUnknown> report;
  ThrowIfFailed(storage().Commit(0, report.put()), storage(), "IqcsStorage::Commit");
}

uint64_t Configuration::countObjects() const {
  const ComPtr<IqcsEnumID> ids = Enumerate(storage(), nullptr);
  uint64_t count = 0;
  while (Next(*ids)) ++count;
  return count;
}

bool Configuration::isConfiguration(const vel::Guid& id) {
  if (configurationId_.isDefault()) {
    const auto identity =
        Require<IqcsConfiguration3>(storage(), "Failed to get IqcsConfiguration3 interface.");
    ThrowIfFailed(identity->GetConfigurationId(&configurationId_), *identity,
                  "IqcsConfiguration3::GetConfigurationId");
  }
  return id == configurationId_;
}

uint64_t Configuration::getChangeStamp() const {
  const auto monitor =
      Require<IqcsChangeMonitor>(storage(), "Failed to get IqcsChangeMonitor interface.");
  uint64_t stamp = 0;
  ThrowIfFailed(monitor->GetChangeStamp(&stamp), *monitor, "IqcsChangeMonitor::GetChangeStamp");
  return stamp;
}

void Configuration::checkFile() const {
  ComPtr<IqcsFileCheck> check;
  Query(storage(), check);
  if (!check) return;
  ThrowIfFailed(check->CheckFile(), *check, "IqcsFileCheck::CheckFile");
}

}  // namespace kq::dorvik::config::qcs
