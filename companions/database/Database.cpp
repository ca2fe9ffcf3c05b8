#include "database/Database.h"

#include <utility>

#include "database/FileFormat.h"
#include "kq/vel/osdep/CodePage.h"
#include "kq/vel/osdep/FileSystem.h"
#include "kq/vel/osdep/OSException.h"
#include "platform/Files.h"

namespace kq::database {
namespace {

constexpr uint32_t kPreparationTimeoutMs = 10000;

// The open databases. The list is intrusive, so that it needs no destructor at exit and leaves
// nothing behind when the library is unloaded.
std::recursive_mutex openMutex;
Database* firstOpen = nullptr;

// Changes when another connection commits.
int64_t ForeignCommitStamp(SqlConnection& sql) { return sql.queryInteger("PRAGMA data_version"); }

// The file appears with its tables, or not at all, so that an empty one can only be damage. The
// gate keeps those who create it apart: a draft that one of them left is unfinished.
void CreateIfMissing(const vel::WideString& path) {
  if (platform::QueryFile(path.c_str())) return;
  Gate gate(path + u"-gate");
  if (!gate.enter(kPreparationTimeoutMs))
    throw Error(hresult::kDatabaseBusy, vel::osdep::WideToAnsi(path) + ": the gate is held");
  const std::unique_ptr<Gate, void (*)(Gate*)> turn(&gate, [](Gate* held) { held->leave(); });
  if (platform::QueryFile(path.c_str())) return;

  const vel::WideString draft = path + u"-new";
  for (const char16_t* suffix : {u"", u"-journal", u"-wal", u"-shm"})
    platform::EraseFile((draft + suffix).c_str());
  {
    SqlConnection sql(draft, SqlConnection::Missing::IsCreated);
    Configure(sql);
    Create(sql);
  }
  if (platform::RenameReplacing(draft.c_str(), path.c_str())) return;
  const vel::osdep::WinError reason;
  throw Error(hresult::kDatabaseIoFailure, vel::osdep::WideToAnsi(path) + ": " + reason.what());
}

}  // namespace

// Watches only the gate's holder: no other thread runs this library's code as it ends, which could
// be just while the library is unloaded.
platform::ThreadEndHook Database::threadEndHook_(onThreadEnd);

std::shared_ptr<Database> Database::open(const vel::WideString& path) {
  const std::lock_guard lock(openMutex);
  for (Database* each = firstOpen; each; each = each->nextOpen_) {
    if (each->path_.view() != path.view()) continue;
    if (auto shared = each->weak_from_this().lock()) return shared;
  }

  vel::osdep::MakeDirectoryPath(path.c_str());
  CreateIfMissing(path);
  std::shared_ptr<Database> database(new Database(path));
  database->prepareFile();
  database->nextOpen_ = std::exchange(firstOpen, database.get());
  return database;
}

Database::Database(const vel::WideString& path)
    : path_(path), gate_(path + u"-gate"), writer_(path), reader_(path) {
  Configure(writer_);
}

Database::~Database() {
  const std::lock_guard lock(openMutex);
  Database** link = &firstOpen;
  while (*link && *link != this) link = &(*link)->nextOpen_;
  if (*link) *link = nextOpen_;
}

void Database::prepareFile() {
  if (!IsPrepared(writer_)) {
    if (!enter(kPreparationTimeoutMs)) writer_.fail(hresult::kDatabaseBusy, "the gate is held");
    const std::unique_ptr<Database, void (*)(Database*)> turn(
        this, [](Database* self) { self->leave(); });
    Prepare(writer_);
  }
  id_ = ReadConfigurationId(writer_);
}

bool Database::enter(uint32_t milliseconds) {
  if (!gate_.enter(milliseconds)) return false;
  if (gate_.depth() == 1) {
    discard();  // Whatever a holder left that was killed.
    self_ = shared_from_this();
    threadEndHook_.watchCurrentThread();
  }
  return true;
}

void Database::leave() {
  requireGate();
  std::shared_ptr<Database> self;
  if (gate_.depth() == 1) {
    discard();
    self = std::move(self_);
    threadEndHook_.forgetCurrentThread();
  }
  gate_.leave();
}

void Database::commit() {
  inTransaction(Phase::Idle, [&] {
    if (phase_ != Phase::Writing) return;
    writer_.run("COMMIT");
    phase_ = Phase::Idle;
  });
}

// Every commit is foreign to the connection that never writes.
uint64_t Database::changeStamp() {
  const std::lock_guard lock(readerMutex_);
  return static_cast<uint64_t>(ForeignCommitStamp(reader_));
}

void Database::checkFile() {
  const std::lock_guard lock(readerMutex_);
  Rows result = reader_.query("PRAGMA quick_check(1)");
  if (!result.next()) reader_.failAsDamaged();
  const std::string_view verdict = result.bytes(0);
  if (verdict == "ok") return;
  // The first fault, after a line that names the part of the file: here always the main one.
  reader_.fail(hresult::kDatabaseDamaged, "the configuration is damaged: " +
                                              std::string(verdict.substr(verdict.rfind('\n') + 1)));
}

void Database::requireGate() const {
  if (gate_.depth() == 0)
    throw Refusal(hresult::kGateNotHeld, "The thread doesn't hold the transaction gate.");
}

// SQLite waits for a lock only at the start of a transaction, so one that has been reading starts
// again to write. Behind the gate nothing can change in between.
void Database::advanceTo(Phase phase) {
  if (phase <= phase_) return;
  const Sql begin = phase == Phase::Writing ? Sql("BEGIN IMMEDIATE") : Sql("BEGIN");
  writer_.rollBack();
  // Large changes want a cache, in KiB, for tens of thousands of variables. A process that only
  // reads, such as the engine, would keep that memory for nothing.
  if (phase == Phase::Writing && !hasWritten_) {
    writer_.runScript("PRAGMA cache_size = -32768");
    hasWritten_ = true;
  }
  writer_.run(begin);
  if (phase_ == Phase::Idle && !isStillPrepared()) {
    writer_.rollBack();
    Prepare(writer_);
    writer_.run(begin);
  }
  phase_ = phase;
}

// Since the file was opened, a newer version may have converted it, or the program of a user with
// another locale may have indexed its names in its own way.
bool Database::isStillPrepared() {
  const int64_t stamp = ForeignCommitStamp(writer_);
  if (stamp != inspectedStamp_ && !IsPrepared(writer_)) return false;
  inspectedStamp_ = stamp;
  return true;
}

void Database::discard() noexcept {
  writer_.rollBack();
  phase_ = Phase::Idle;
  failure_ = nullptr;
}

// The system would free the gate, but not the lock on the file, which belongs to the process.
void Database::onThreadEnd(platform::ThreadEndHook::Watch&) {
  const std::lock_guard lock(openMutex);
  for (Database* each = firstOpen; each;) {
    const auto database = std::exchange(each, each->nextOpen_)->weak_from_this().lock();
    while (database && database->gate_.depth() != 0) database->leave();
  }
}

}  // namespace kq::database
