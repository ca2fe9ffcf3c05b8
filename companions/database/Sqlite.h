#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "interfaces/HResult.h"
#include "kq/vel/Guid.h"
#include "kq/vel/Noncopyable.h"

struct sqlite3;
struct sqlite3_stmt;

// A thin layer over SQLite. Its failures are Error, and name the file.
namespace kq::database {

// The text of a statement. Only a constant can be one, so outside input never becomes SQL.
struct Sql {
  consteval Sql(const char* constant) : text(constant) {}
  const char* text;
};

class SqlConnection;

// One run of a statement. Bytes are strings of char here, and SQLite's blobs there.
class Rows : vel::Noncopyable {
 public:
  template <class... Parameters>
  Rows(SqlConnection& connection, Sql sql, const Parameters&... parameters)
      : Rows(sql, connection) {
    [[maybe_unused]] int index = 0;
    (bind(++index, parameters), ...);
  }
  ~Rows();

  // Moves to the next row; false when there is none.
  bool next();

  int64_t integer(int column) const;
  std::string_view bytes(int column) const;  // Valid until the next row.
  vel::Guid guid(int column) const;

 private:
  Rows(Sql sql, SqlConnection& connection);

  void bind(int index, int64_t value);
  void bind(int index, std::string_view bytes);
  void bind(int index, const vel::Guid& value);

  SqlConnection& connection_;
  sqlite3_stmt* statement_;
};

// For one thread at a time. It keeps every statement prepared, so a statement can't be run again
// while its Rows live.
class SqlConnection : vel::Noncopyable {
 public:
  enum class Missing { Fails, IsCreated };

  // A file that is created is empty.
  explicit SqlConnection(const vel::WideString& path, Missing missing = Missing::Fails);

  template <class... Parameters>
  Rows query(Sql sql, const Parameters&... parameters) {
    return Rows(*this, sql, parameters...);
  }

  template <class... Parameters>
  void run(Sql sql, const Parameters&... parameters) {
    Rows rows(*this, sql, parameters...);
    while (rows.next()) continue;
  }

  // The first column of a statement that always gives a row.
  int64_t queryInteger(Sql sql);

  // Any number of statements without parameters, which are not kept.
  void runScript(Sql sql);

  // Does nothing outside a transaction.
  void rollBack() noexcept;

  [[noreturn]] void fail(HResult result, std::string_view reason) const;
  [[noreturn]] void failAsDamaged() const;

 private:
  friend class Rows;

  struct Closer {
    void operator()(sqlite3* connection) const noexcept;
    void operator()(sqlite3_stmt* statement) const noexcept;
  };

  sqlite3_stmt* prepared(Sql sql);
  void check(int code) const;

  vel::AnsiString path_;
  std::unique_ptr<sqlite3, Closer> connection_;
  std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, Closer>> statements_;
  sqlite3_stmt* rollBack_ = nullptr;  // Prepared beforehand, so that it needs no memory.
};

}  // namespace kq::database
