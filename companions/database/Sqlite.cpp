/*
 * Runs SQL over one SQLite connection and turns its error codes into exceptions that name the
 * file. The connection keeps prepared statements for reuse; a Rows borrows one, binds the
 * parameters from index 1 up, steps through the results and resets the statement at the end of its
 * life. Codes that mean failure go to check, which picks the HResult with ResultOf and takes the
 * reason from the connection.
 */
#include "database/Sqlite.h"

#include <cstring>
#include <new>

#include <sqlite3.h>

#include "database/Errors.h"
#include "platform/Files.h"

namespace kq::database {
namespace {

// Writers are kept apart by the gate. What is left to wait for is another process that recovers
// the log or folds it into the file.
constexpr int kBusyTimeoutMs = 10000;

// Expects primary result codes, which SQLite gives unless extended ones are switched on. An
// extended code such as SQLITE_IOERR_READ would match no case and come out as kFail.
HResult ResultOf(int code) {
  switch (code) {
    case SQLITE_FULL:
      return hresult::kDatabaseFull;
    case SQLITE_READONLY:
      return hresult::kDatabaseReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return hresult::kDatabaseDamaged;
    case SQLITE_BUSY:
      return hresult::kDatabaseBusy;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      return hresult::kDatabaseIoFailure;
    case SQLITE_NOMEM:
      return hresult::kOutOfMemory;
    default:
      return hresult::kFail;
  }
}

}  // namespace

// The public constructor delegates to this one, so the object counts as built before the
// parameters are bound. Should a bind throw, the destructor still runs and resets the statement.
Rows::Rows(Sql sql, SqlConnection& connection)
    : connection_(connection), statement_(connection.prepared(sql)) {}

// SQLite refuses to bind to a statement that is still in mid-run, so the next use depends on this
// reset. Its result only repeats the code of a failed step, which next() has already thrown.
Rows::~Rows() { sqlite3_reset(statement_); }

bool Rows::next() {
  const int code = sqlite3_step(statement_);
  if (code != SQLITE_ROW && code != SQLITE_DONE) connection_.check(code);
  return code == SQLITE_ROW;
}

int64_t Rows::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string_view Rows::bytes(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  // SQLite gives a null pointer for NULL and for an empty blob as well as when memory runs out;
  // only the error code tells them apart.
  if (!data && sqlite3_errcode(connection_.connection_.get()) == SQLITE_NOMEM)
    throw std::bad_alloc();
  return {data, static_cast<size_t>(sqlite3_column_bytes(statement_, column))};
}

vel::Guid Rows::guid(int column) const {
  const std::string_view stored = bytes(column);
  vel::Guid value;
  // Checked before the copy, which would read past the end of a shorter blob.
  if (stored.size() != sizeof value) connection_.failAsDamaged();
  std::memcpy(&value, stored.data(), sizeof value);
  return value;
}

void Rows::bind(int index, int64_t value) {
  connection_.check(sqlite3_bind_int64(statement_, index, value));
}

// A null pointer would bind NULL in place of an empty blob.
void Rows::bind(int index, std::string_view bytes) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Tables::findTarget needs that: its key
  // is a temporary that is gone before the first step.
  connection_.check(sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(),
                                        bytes.size(), SQLITE_TRANSIENT));
}

void Rows::bind(int index, const vel::Guid& value) {
  bind(index, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
}

void SqlConnection::Closer::operator()(sqlite3* connection) const noexcept {
  // sqlite3_close refuses while statements are open. Members are destroyed in reverse order, so
  // statements_, declared after connection_, has been finalized by now.
  sqlite3_close(connection);
}

void SqlConnection::Closer::operator()(sqlite3_stmt* statement) const noexcept {
  sqlite3_finalize(statement);
}

SqlConnection::SqlConnection(const vel::WideString& path, Missing missing) : path_(path) {
  // SQLite would take the empty name for a temporary database.
  const std::string nativePath = platform::ToNativePath(path);
  if (nativePath.empty()) fail(hresult::kDatabaseIoFailure, "no such path");

  sqlite3* opened = nullptr;
  const int create = missing == Missing::IsCreated ? SQLITE_OPEN_CREATE : 0;
  const int code = sqlite3_open_v2(nativePath.c_str(), &opened,
                                   SQLITE_OPEN_READWRITE | create | SQLITE_OPEN_NOMUTEX, nullptr);
  // Owned before the check, since SQLite usually gives a handle even when opening fails. It has to
  // be closed, and check reads the error message from it.
  connection_.reset(opened);
  check(code);
  check(sqlite3_busy_timeout(opened, kBusyTimeoutMs));
  rollBack_ = prepared("ROLLBACK");
}

int64_t SqlConnection::queryInteger(Sql sql) {
  Rows rows = query(sql);
  if (!rows.next()) failAsDamaged();
  return rows.integer(0);
}

void SqlConnection::runScript(Sql sql) {
  check(sqlite3_exec(connection_.get(), sql.text, nullptr, nullptr, nullptr));
}

void SqlConnection::rollBack() noexcept {
  // Autocommit is on when no transaction is open. SQLite ends a transaction by itself after some
  // errors, so there may be nothing left to undo.
  if (sqlite3_get_autocommit(connection_.get())) return;
  sqlite3_step(rollBack_);
  sqlite3_reset(rollBack_);
}

void SqlConnection::fail(HResult result, std::string_view reason) const {
  throw Error(result, std::string(path_.view()).append(": ").append(reason));
}

void SqlConnection::failAsDamaged() const {
  fail(hresult::kDatabaseDamaged, "the configuration is damaged");
}

sqlite3_stmt* SqlConnection::prepared(Sql sql) {
  // The key is the address of the text, not its content, so two equal constants at different
  // addresses are prepared separately. If preparing fails, the entry stays empty and the next call
  // tries again.
  auto& statement = statements_[sql.text];
  if (!statement) {
    sqlite3_stmt* created = nullptr;
    check(sqlite3_prepare_v3(connection_.get(), sql.text, -1, SQLITE_PREPARE_PERSISTENT, &created,
                             nullptr));
    statement.reset(created);
  }
  return statement.get();
}

void SqlConnection::check(int code) const {
  if (code != SQLITE_OK) fail(ResultOf(code), sqlite3_errmsg(connection_.get()));
}

}  // namespace kq::database
