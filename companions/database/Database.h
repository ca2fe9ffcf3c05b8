#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "database/Errors.h"
#include "database/Gate.h"
#include "database/Tables.h"
#include "platform/Thread.h"

namespace kq::database {

// The configuration file with its gate and its transaction. A process has one for each file,
// however often it opens it, so that a thread can't wait for itself. Any thread may call.
class Database : public std::enable_shared_from_this<Database> {
 public:
  // Creates the file when there is none.
  static std::shared_ptr<Database> open(const vel::WideString& path);
  ~Database();

  // False when the time has passed. The outermost leave discards what was not committed.
  bool enter(uint32_t milliseconds);
  void leave();
  void commit();

  // These run `action(Tables)` as one step and give its result. The gate's holder works within its
  // transaction. Any other thread reads what was last committed, and may not write.
  template <class Action>
  auto read(Action action) {
    if (gate_.depth() != 0)
      return inTransaction(Phase::Reading, [&] { return action(Tables(writer_)); });
    const Snapshot snapshot(*this);
    return action(Tables(reader_));
  }

  template <class Action>
  auto write(Action action) {
    return inTransaction(Phase::Writing, [&] { return action(Tables(writer_)); });
  }

  uint64_t changeStamp();

  // SQLite's quick check of the last commit: every page, but not whether the indexes agree with
  // their tables.
  void checkFile();

  const vel::Guid& id() const { return id_; }

 private:
  enum class Phase { Idle, Reading, Writing };

  // The use of reader_, on one state of the file.
  class Snapshot {
   public:
    explicit Snapshot(Database& database) : lock_(database.readerMutex_), sql_(database.reader_) {
      sql_.run("BEGIN");
    }
    ~Snapshot() { sql_.rollBack(); }

   private:
    std::lock_guard<std::mutex> lock_;
    SqlConnection& sql_;
  };

  explicit Database(const vel::WideString& path);

  // After a failure SQLite may have undone the statement, the transaction or neither. Some callers
  // carry on regardless, so the failure is kept, lest half of their work be committed.
  template <class Action>
  auto inTransaction(Phase phase, Action action) {
    requireGate();
    if (failure_) std::rethrow_exception(failure_);
    try {
      advanceTo(phase);
      return action();
    } catch (const Refusal&) {
      throw;
    } catch (...) {
      discard();
      failure_ = std::current_exception();
      throw;
    }
  }

  void prepareFile();
  void requireGate() const;
  void advanceTo(Phase phase);
  bool isStillPrepared();
  void discard() noexcept;

  static void onThreadEnd(platform::ThreadEndHook::Watch& watch);
  static platform::ThreadEndHook threadEndHook_;

  const vel::WideString path_;
  vel::Guid id_;
  Gate gate_;

  // These belong to the gate's holder.
  SqlConnection writer_;
  Phase phase_ = Phase::Idle;
  std::optional<int64_t> inspectedStamp_;  // When the file was last found prepared.
  bool hasWritten_ = false;
  std::exception_ptr failure_;
  std::shared_ptr<Database> self_;  // So that the gate isn't closed while it is held.

  std::mutex readerMutex_;
  SqlConnection reader_;  // Under readerMutex_.

  Database* nextOpen_ = nullptr;  // Under the lock of the list of open databases.
};

}  // namespace kq::database
