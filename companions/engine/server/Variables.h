#pragma once

#include <list>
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
class Variables {
 private:
  struct Entry;
  using Queue = std::list<Entry>;

  struct Entry {
    Variable variable;
    std::string key;
    vel::WideString path;
    Queue* queue = nullptr;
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

    Variable& variable() const { return entry_->variable; }
    // The first round that sees all that was committed before the watch began.
    uint64_t firstRound() const { return firstRound_; }

   private:
    Variables& variables_;
    Variable::Watcher& watcher_;
    const Queue::iterator entry_;
    const uint64_t firstRound_;
  };

  explicit Variables(std::shared_ptr<Mailbox> mailbox);

  // Starts a round if one is needed and none is under way. Due after making watches.
  void lookUp();
  // `done` comes on the loop's thread.
  void list(const std::shared_ptr<Listing>& listing, Catalog::Callback done);
  Value currentValueOf(const Listing::Entry& entry) const;

 private:
  Queue::iterator findOrAdd(const vel::QuarnURL& path, vel::WideView pathText);
  static void move(Queue::iterator entry, Queue& queue);
  void dropIfUnused(Queue::iterator entry);
  void onAnswered();
  void onConfigurationChanged();

  const std::shared_ptr<Mailbox> mailbox_;
  Queue opened_;  // Somebody waits for these.
  Queue stale_;   // The configuration has changed since these were asked about.
  Queue current_;
  std::unordered_map<std::string_view, Queue::iterator> byKey_;

  uint64_t round_ = 0;
  std::vector<Lookup> lookups_;  // The catalog's while `asking_`.
  bool asking_ = false;
  Catalog catalog_;
};

}  // namespace kq::engine
