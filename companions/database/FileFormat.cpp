#include "database/FileFormat.h"

#include <string>

#include "database/Tables.h"
#include "interfaces/Qcs.h"
#include "kq/vel/osdep/CompareNoCase.h"

namespace kq::database {
namespace {

// As kCreateTables sets them. The id reads "Hskl".
constexpr int64_t kApplicationId = 0x48736B6C;
constexpr int64_t kVersion = 1;

// A value is its little-endian bytes. A link is a reference or an element of a reference array; an
// element carries the key of its target's name, which a single reference has no use for.
constexpr Sql kCreateTables = R"(
  PRAGMA application_id = 0x48736B6C;
  PRAGMA user_version = 1;

  CREATE TABLE configuration (id BLOB NOT NULL, collation BLOB NOT NULL);

  CREATE TABLE objects (serial INTEGER PRIMARY KEY, id BLOB NOT NULL UNIQUE, class BLOB NOT NULL);
  CREATE INDEX objectsByClass ON objects (class);

  CREATE TABLE properties (
    object BLOB NOT NULL REFERENCES objects (id) ON DELETE CASCADE,
    id INTEGER NOT NULL,
    value BLOB NOT NULL,
    PRIMARY KEY (object, id)) WITHOUT ROWID;

  CREATE TABLE links (
    owner BLOB NOT NULL REFERENCES objects (id) ON DELETE CASCADE,
    property INTEGER NOT NULL,
    position INTEGER NOT NULL,
    target BLOB NOT NULL REFERENCES objects (id) ON DELETE CASCADE,
    targetClass BLOB NOT NULL,
    nameKey BLOB,
    PRIMARY KEY (owner, property, position)) WITHOUT ROWID;
  CREATE INDEX linksByTarget ON links (target, owner, property, position);
  CREATE INDEX linksByName ON links (owner, property, nameKey, position) WHERE nameKey IS NOT NULL;
)";

// The keys of names depend on the system, its version and its locale. The key of a sample of many
// scripts tells whether those in the file were made by the same rules.
std::string Collation() {
  return vel::osdep::NoCaseKey(u"aAzZ09 _-.'chCHaaiIıİäÄåñßéşžΣςЖёאعกあアｱ한漢ẞ\U00010400");
}

enum class State { OtherCollation, Prepared };

// A file appears with its tables (Create), so an empty one has lost them.
State Inspect(SqlConnection& sql) {
  Rows header = sql.query(
      "SELECT application_id, user_version, page_count FROM pragma_application_id, "
      "pragma_user_version, pragma_page_count");
  if (!header.next()) sql.failAsDamaged();
  const int64_t applicationId = header.integer(0);
  const int64_t version = header.integer(1);

  if (header.integer(2) == 0) sql.fail(hresult::kDatabaseDamaged, "the file is empty");
  if (applicationId != kApplicationId)
    sql.fail(hresult::kDatabaseDamaged, "the file is not a Hoskel configuration");
  if (version > kVersion)
    sql.fail(hresult::kDatabaseTooNew, "the file was written by a newer version of Hoskel");

  Rows row = sql.query("SELECT collation FROM configuration");
  if (version != kVersion || !row.next()) sql.failAsDamaged();
  return row.bytes(0) == Collation() ? State::Prepared : State::OtherCollation;
}

}  // namespace

void Configure(SqlConnection& sql) {
  sql.runScript("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -512");
}

void Create(SqlConnection& sql) {
  vel::Guid id;
  id.generate();
  sql.runScript("PRAGMA journal_mode = WAL; BEGIN IMMEDIATE");
  sql.runScript(kCreateTables);
  sql.run("INSERT INTO configuration (id, collation) VALUES (?, ?)", id, Collation());
  sql.run("COMMIT");
}

bool IsPrepared(SqlConnection& sql) { return Inspect(sql) == State::Prepared; }

void Prepare(SqlConnection& sql) {
  if (Inspect(sql) == State::Prepared) return;
  sql.runScript("PRAGMA journal_mode = WAL; BEGIN IMMEDIATE");
  Tables(sql).reindexNames();
  sql.run("UPDATE configuration SET collation = ?", Collation());
  sql.run("COMMIT");
}

vel::Guid ReadConfigurationId(SqlConnection& sql) {
  Rows row = sql.query("SELECT id FROM configuration");
  if (!row.next()) sql.failAsDamaged();
  return row.guid(0);
}

}  // namespace kq::database
