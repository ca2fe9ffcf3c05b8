/*
 * Turns operations on objects, properties and references into SQL. Values are plain bytes kept by
 * object and property; references are rows of links, ordered by position, and those in arrays also
 * carry a nameKey made from the target's name, which has to follow when that name changes. An
 * operation on an owner makes sure with find that it exists, though reads do so only when they
 * come up empty. No transaction is begun here, so it is up to the caller to make several
 * statements take effect as one.
 */
#include "database/Tables.h"

#include <cstring>

#include "database/Errors.h"
#include "interfaces/QcsSchema.h"
#include "kq/vel/osdep/CodePage.h"
#include "kq/vel/osdep/CompareNoCase.h"

namespace kq::database {

// Copies nothing, so the result is valid only as long as the text. The size counts bytes without a
// terminator: "ab" gives 4.
std::string_view BytesOf(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

ObjectRef Tables::create(const ObjectClass& objectClass) {
  vel::Guid id;
  id.generate();
  sql_.run("INSERT INTO objects (id, class) VALUES (?, ?)", id, objectClass.id);
  // The reference keeps a pointer to the class, which must therefore outlive all handles made from
  // it.
  return {id, &objectClass};
}

ObjectRef Tables::find(const vel::Guid& id) {
  Rows rows = sql_.query("SELECT id, class FROM objects WHERE id = ?", id);
  if (!rows.next())
    throw Refusal(hresult::kNoSuchObject,
                  "There is no object " + vel::osdep::WideToAnsi(id.toString()) + ".");
  return objectIn(rows);
}

// The foreign keys take its values, its references and those to it along.
void Tables::remove(const vel::Guid& id) {
  // Deleting a row that doesn't exist succeeds in SQL, so this is what refuses an unknown id.
  find(id);
  sql_.run("DELETE FROM objects WHERE id = ?", id);
}

std::vector<ObjectRef> Tables::allObjects() {
  return objectsIn(sql_.query("SELECT id, class FROM objects ORDER BY serial"));
}

std::vector<ObjectRef> Tables::objectsOf(const vel::Guid& classId, bool withDerivedClasses) {
  // The tables know only the exact class of an object. Without derived classes SQL can select by
  // it; otherwise the objects are all loaded and isA decides.
  if (!withDerivedClasses || !HasDerivedClasses(classId))
    return objectsIn(
        sql_.query("SELECT id, class FROM objects WHERE class = ? ORDER BY serial", classId));

  std::vector<ObjectRef> objects = allObjects();
  std::erase_if(objects, [&](const ObjectRef& each) { return !each.objectClass->isA(classId); });
  return objects;
}

std::string Tables::bytes(const ObjectRef& object, uint32_t property) {
  Rows rows =
      sql_.query("SELECT value FROM properties WHERE object = ? AND id = ?", object.id, property);
  if (rows.next()) return std::string(rows.bytes(0));
  // No row can mean an unset property or a missing object. find throws for the latter, so an empty
  // result means that the object exists.
  find(object.id);
  return {};
}

std::u16string Tables::text(const ObjectRef& object, uint32_t property) {
  const std::string stored = bytes(object, property);
  // 6 bytes make 3 units, while 5 can't be text. The copy below is needed because the stored bytes
  // may not be aligned for char16_t.
  if (stored.size() % sizeof(char16_t) != 0) failAsDamaged();
  std::u16string units(stored.size() / sizeof(char16_t), u'\0');
  std::memcpy(units.data(), stored.data(), stored.size());
  return units;
}

void Tables::setBytes(const ObjectRef& object, uint32_t property, std::string_view bytes) {
  find(object.id);
  sql_.run("REPLACE INTO properties (object, id, value) VALUES (?, ?, ?)", object.id, property,
           bytes);
  // The arrays that hold this object find it by a key made from the old name, so the key is
  // renewed after the new value is in place.
  if (property == object.objectClass->nameProperty) indexName(object);
}

std::vector<ObjectRef> Tables::targets(const ObjectRef& owner, uint32_t property) {
  auto found = objectsIn(sql_.query(
      "SELECT target, targetClass FROM links WHERE owner = ? AND property = ? ORDER BY position",
      owner.id, property));
  if (found.empty()) find(owner.id);
  return found;
}

void Tables::setTargets(const ObjectRef& owner, uint32_t property,
                        std::span<const vel::Guid> targets) {
  find(owner.id);
  std::vector<ObjectRef> checked;
  checked.reserve(targets.size());
  // All targets are looked up before the old links go, so one that is missing or of the wrong
  // class leaves the list as it was.
  for (const vel::Guid& target : targets) checked.push_back(findSuitable(owner, property, target));

  sql_.run("DELETE FROM links WHERE owner = ? AND property = ?", owner.id, property);
  for (const ObjectRef& target : checked) link(owner, property, target);
}

std::optional<ObjectRef> Tables::findTarget(const ObjectRef& owner, uint32_t property,
                                            std::u16string_view name) {
  // With INDEXED BY, SQLite refuses to prepare the statement if the index can't serve it, where it
  // would otherwise quietly scan.
  Rows rows = sql_.query(
      "SELECT target, targetClass FROM links INDEXED BY linksByName "
      "WHERE owner = ? AND property = ? AND nameKey = ? ORDER BY position LIMIT 1",
      owner.id, property, vel::osdep::NoCaseKey(name));
  if (rows.next()) return objectIn(rows);
  find(owner.id);
  return std::nullopt;
}

void Tables::appendTarget(const ObjectRef& owner, uint32_t property, const vel::Guid& target) {
  find(owner.id);
  link(owner, property, findSuitable(owner, property, target));
}

void Tables::removeTarget(const ObjectRef& owner, uint32_t property, const vel::Guid& target) {
  find(owner.id);
  // Takes out the first occurrence only: with the target at 1 and 4, the row at 1 goes and 4
  // stays. The gap does no harm, since positions are used just for their order. If the target
  // isn't there, min gives NULL, which equals no position, and nothing is deleted.
  sql_.run(
      "DELETE FROM links WHERE owner = ?1 AND property = ?2 AND position = "
      "(SELECT min(position) FROM links INDEXED BY linksByTarget "
      "WHERE target = ?3 AND owner = ?1 AND property = ?2)",
      owner.id, property, target);
}

void Tables::reindexNames() {
  // allObjects returns a finished list, so its statement is no longer running when the updates
  // begin.
  for (const ObjectRef& object : allObjects()) indexName(object);
}

ObjectRef Tables::objectIn(const Rows& row) const {
  // Queries that end up here must select the id first and the class second, as those on links do
  // with target and targetClass. A class that FindClass doesn't know counts as damage.
  const ObjectClass* objectClass = FindClass(row.guid(1));
  if (!objectClass) failAsDamaged();
  return {row.guid(0), objectClass};
}

std::vector<ObjectRef> Tables::objectsIn(Rows&& rows) const {
  std::vector<ObjectRef> objects;
  while (rows.next()) objects.push_back(objectIn(rows));
  return objects;
}

ObjectRef Tables::findSuitable(const ObjectRef& owner, uint32_t property, const vel::Guid& target) {
  const ObjectRef found = find(target);
  // findProperty is expected to succeed and to give a property with a target class.
  // StoredObject::check sees to that before any call that leads here.
  if (!found.objectClass->isA(*owner.objectClass->findProperty(property)->targetClass))
    throw Refusal(hresult::kInvalidArgument,
                  "The property can't refer to an object of that class.");
  return found;
}

std::string Tables::nameKeyOf(const ObjectRef& object) {
  return vel::osdep::NoCaseKey(text(object, object.objectClass->nameProperty));
}

void Tables::indexName(const ObjectRef& object) {
  // Links of single references have no key and are left alone. An object without a name still
  // keeps its array links in the index, as Rows::bind stores an empty key as an empty blob and not
  // as NULL.
  sql_.run("UPDATE links SET nameKey = ? WHERE target = ? AND nameKey IS NOT NULL",
           nameKeyOf(object), object.id);
}

void Tables::link(const ObjectRef& owner, uint32_t property, const ObjectRef& target) {
  // A single reference has the fixed position 0 and no name key, since FindElement searches arrays
  // only. An earlier link must be gone by now, which setTargets has seen to.
  if (schema::TypeOf(property) == schema::ValueType::Reference) {
    sql_.run(
        "INSERT INTO links (owner, property, position, target, targetClass) "
        "VALUES (?, ?, 0, ?, ?)",
        owner.id, property, target.id, target.objectClass->id);
    return;
  }
  // The new element goes behind the last: after positions 0, 1 and 3 it gets 4. In an empty array
  // max gives NULL, adding 1 keeps it NULL, and coalesce makes it 0.
  sql_.run(
      "INSERT INTO links (owner, property, position, target, targetClass, nameKey) "
      "VALUES (?1, ?2, "
      "coalesce((SELECT max(position) FROM links WHERE owner = ?1 AND property = ?2) + 1, 0), "
      "?3, ?4, ?5)",
      owner.id, property, target.id, target.objectClass->id, nameKeyOf(target));
}

}  // namespace kq::database
