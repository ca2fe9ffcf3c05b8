#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/Classes.h"
#include "database/Sqlite.h"

namespace kq::database {

// An object as its handles know it. Ids are never used twice, so this can't come to mean another.
struct ObjectRef {
  vel::Guid id;
  const ObjectClass* objectClass;
};

// The stored form of a text: its UTF-16 units, so that even a lone surrogate comes back.
std::string_view BytesOf(std::u16string_view text);

// Objects, values and references as rows, within the caller's transaction. The caller has checked
// that the class has the property. An object that doesn't exist is a Refusal.
class Tables {
 public:
  explicit Tables(SqlConnection& sql) : sql_(sql) {}

  ObjectRef create(const ObjectClass& objectClass);
  ObjectRef find(const vel::Guid& id);
  void remove(const vel::Guid& id);

  // In the order of their creation.
  std::vector<ObjectRef> allObjects();
  std::vector<ObjectRef> objectsOf(const vel::Guid& classId, bool withDerivedClasses);

  // Empty for a property that was never written.
  std::string bytes(const ObjectRef& object, uint32_t property);
  std::u16string text(const ObjectRef& object, uint32_t property);
  void setBytes(const ObjectRef& object, uint32_t property, std::string_view bytes);

  // A single reference is a list of at most one. A target of the wrong class is a Refusal.
  std::vector<ObjectRef> targets(const ObjectRef& owner, uint32_t property);
  void setTargets(const ObjectRef& owner, uint32_t property, std::span<const vel::Guid> targets);
  std::optional<ObjectRef> findTarget(const ObjectRef& owner, uint32_t property,
                                      std::u16string_view name);
  void appendTarget(const ObjectRef& owner, uint32_t property, const vel::Guid& target);
  void removeTarget(const ObjectRef& owner, uint32_t property, const vel::Guid& target);

  // Makes the index of names anew, by the way in which this system compares them.
  void reindexNames();

  [[noreturn]] void failAsDamaged() const { sql_.failAsDamaged(); }

 private:
  ObjectRef objectIn(const Rows& row) const;
  std::vector<ObjectRef> objectsIn(Rows&& rows) const;
  ObjectRef findSuitable(const ObjectRef& owner, uint32_t property, const vel::Guid& target);
  std::string nameKeyOf(const ObjectRef& object);
  void indexName(const ObjectRef& object);
  void link(const ObjectRef& owner, uint32_t property, const ObjectRef& target);

  SqlConnection& sql_;
};

}  // namespace kq::database
