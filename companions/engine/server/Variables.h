#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/catalog/Catalog.h"
#include "engine/server/Loop.h"
#include "engine/server/Variable.h"

namespace kq::engine {

// The variables that are in use, kept in step with the configuration. They are looked up in rounds,
// one batch at a time, so that no more is ever waiting than the variables themselves.
//
// Each variable takes one block, with its key, as a node of the lookup by key; the queues of a
// round run through the variables themselves.
class Variables {
 private:
  struct Entry;

  // Entries in the order of their arrival, linked through them.
  class Queue {
   public:
    Entry* front() const { return first_; }
    bool empty() const { return first_ == nullptr; }
    // Takes the entry out of the queue that it is in, if any.
    void pushBack(Entry& entry);
    static void remove(Entry& entry);

   private:
    Entry* first_ = nullptr;
    Entry* last_ = nullptr;
  };

  struct Entry {
    std::string_view key() const { return {names.get(), keySize}; }
    // As it was first asked for, in UTF-8.
    std::string_view path() const { return {names.get() + keySize, pathSize}; }

    Variable variable;
    // The key and then the path, in one block, which the lookup's key views and which never moves.
    std::unique_ptr<char[]> names;
    uint32_t keySize = 0;
    uint32_t pathSize = 0;
    Queue* queue = nullptr;
    Entry* previous = nullptr;
    Entry* next = nullptr;
    uint64_t askedInRound = 0;
  };

 public:
  // A watcher's hold on a variable.
  class Watch {
   public:
    // Has the variable looked up, however well it is known. `pathText` is what `path` came from.
    Watch(Variables& variables, const vel::QuarnURL& path, vel::WideView pathText,
          Variable::Watcher& watcher);
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch();

    Variable& variable() const { return entry_.variable; }
    // The first round that sees all that was committed before the watch began.
    uint64_t firstRound() const { return firstRound_; }

   private:
    Variables& variables_;
    Variable::Watcher& watcher_;
    Entry& entry_;
    const uint64_t firstRound_;
  };

  explicit Variables(std::shared_ptr<Mailbox> mailbox);

  // Starts a round if one is needed and none is under way. Due after making watches.
  void lookUp();
  // `done` comes on the loop's thread.
  void list(const std::shared_ptr<CatalogListing>& listing, Catalog::Callback done);
  Value currentValueOf(const CatalogListing::Entry& entry) const;

 private:
  Entry& findOrAdd(const vel::QuarnURL& path, vel::WideView pathText);
  void dropIfUnused(Entry& entry);
  void onAnswered();
  void onConfigurationChanged();

  const std::shared_ptr<Mailbox> mailbox_;
  Queue opened_;  // Somebody waits for these.
  Queue stale_;   // The configuration has changed since these were asked about.
  Queue current_;
  std::unordered_map<std::string_view, Entry> byKey_;

  uint64_t round_ = 0;
  std::vector<Lookup> lookups_;  // The catalog's while `asking_`.
  bool asking_ = false;
  Catalog catalog_;
};

}  // namespace kq::engine
