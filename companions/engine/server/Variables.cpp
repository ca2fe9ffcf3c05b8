/*
 * Keeps the entries of paths that are watched or written, and asks the catalog about them in
 * rounds. A watch puts its entry in the opened queue; lookUp moves a batch to the current queue,
 * and onAnswered applies the findings and starts the next round if entries still wait. A
 * configuration change sends the current entries to the stale queue, to be asked about again.
 */
#include "engine/server/Variables.h"

#include "engine/catalog/Path.h"
#include "kq/vel/Utf8.h"

#include <algorithm>

namespace kq::engine {
namespace {

// Of each queue. A round keeps all others out of the database, and holds up the next Open.
constexpr size_t kMostInRound = 256;

}  // namespace

void Variables::Queue::pushBack(Entry& entry) {
  // An entry that waits here already keeps its place, however many more watches open it.
  if (entry.queue == this) return;
  if (entry.queue) remove(entry);
  entry.queue = this;
  entry.previous = last_;
  entry.next = nullptr;
  (last_ ? last_->next : first_) = &entry;
  last_ = &entry;
}

// The entry must be in a queue. Where it has no neighbour, that end of the queue moves instead.
void Variables::Queue::remove(Entry& entry) {
  Queue& queue = *entry.queue;
  (entry.previous ? entry.previous->next : queue.first_) = entry.next;
  (entry.next ? entry.next->previous : queue.last_) = entry.previous;
  entry.queue = nullptr;
  entry.previous = entry.next = nullptr;
}

// A round under way may have read the database before this watch began, so its answer doesn't
// count: during round 7, the first round is 8.
Variables::Watch::Watch(Variables& variables, const vel::QuarnURL& path, vel::WideView pathText,
                        Variable::Watcher& watcher)
    : variables_(variables),
      watcher_(watcher),
      entry_(variables.findOrAdd(path, pathText)),
      firstRound_(variables.round_ + 1) {
  variables.opened_.pushBack(entry_);
  variable().add(watcher);
}

Variables::Watch::~Watch() {
  // The watcher goes first, or the entry would still count as in use.
  variable().remove(watcher_);
  variables_.dropIfUnused(entry_);
}

Variables::Variables(std::shared_ptr<Mailbox> mailbox)
    : mailbox_(std::move(mailbox)),
      catalog_([this] { mailbox_->post([this] { onConfigurationChanged(); }); }) {}

void Variables::lookUp() {
  if (asking_ || (opened_.empty() && stale_.empty())) return;
  // Nothing leaves its queue until all that can fail has been done.
  std::vector<Lookup> lookups;
  std::vector<Entry*> asked;
  // With 300 opened and 10 stale entries, this round asks about 266, and 44 wait for the next.
  for (const Queue* queue : {&opened_, &stale_}) {
    Entry* entry = queue->front();
    for (size_t count = 0; entry && count < kMostInRound; ++count, entry = entry->next) {
      const std::string_view path = entry->path();
      lookups.push_back(
          {std::string(entry->key()),
           vel::WideString(vel::Utf8ToWide(reinterpret_cast<const uint8_t*>(path.data()),
                                           static_cast<uint32_t>(path.size()))),
           entry->variable.id(),
           {}});
      asked.push_back(entry);
    }
  }
  lookups_ = std::move(lookups);
  catalog_.lookUp(lookups_, [this] { mailbox_->post([this] { onAnswered(); }); });

  asking_ = true;
  ++round_;
  for (Entry* const entry : asked) {
    entry->askedInRound = round_;
    current_.pushBack(*entry);
  }
}

void Variables::list(const std::shared_ptr<CatalogListing>& listing, Catalog::Callback done) {
  catalog_.list(listing, [this, done = std::move(done)] { mailbox_->post(done); });
}

Value Variables::currentValueOf(const CatalogListing::Entry& entry) const {
  const auto known = byKey_.find(entry.key);
  // An id that differs means that the entry's value belongs to an earlier variable, or that no
  // answer has come yet.
  if (known == byKey_.end() || known->second.variable.id() != entry.finding.id)
    return entry.finding.startValue;
  return known->second.variable.sample().value;
}

Variables::Entry& Variables::findOrAdd(const vel::QuarnURL& path, vel::WideView pathText) {
  const std::string key = KeyOf(path);
  if (const auto known = byKey_.find(key); known != byKey_.end()) return known->second;

  const std::string utf8 = vel::WideToUtf8(pathText);
  Entry entry;
  entry.keySize = static_cast<uint32_t>(key.size());
  entry.pathSize = static_cast<uint32_t>(utf8.size());
  entry.names = std::make_unique_for_overwrite<char[]>(key.size() + utf8.size());
  std::ranges::copy(utf8, std::ranges::copy(key, entry.names.get()).out);
  // The view stays good when the entry moves into the map, because the characters are in a heap
  // block that only changes its owner.
  const std::string_view view = entry.key();
  return byKey_.try_emplace(view, std::move(entry)).first->second;
}

void Variables::dropIfUnused(Entry& entry) {
  if (entry.variable.isInUse()) return;
  if (entry.queue) Queue::remove(entry);
  // By position, since the key views the entry's own block.
  byKey_.erase(byKey_.find(entry.key()));
}

void Variables::onAnswered() {
  asking_ = false;
  for (Lookup& lookup : std::exchange(lookups_, {})) {
    // The variable may have been dropped meanwhile, and even been added again.
    const auto known = byKey_.find(std::string_view(lookup.key));
    // An entry made since then has 0 here, and rounds count from 1, so it can't take an answer
    // meant for its predecessor.
    if (known == byKey_.end() || known->second.askedInRound != round_) continue;
    known->second.variable.apply(std::move(lookup.finding), round_);
    // The finding may have cleared the mark of a write, the last thing that kept an unwatched
    // entry.
    dropIfUnused(known->second);
  }
  lookUp();
}

void Variables::onConfigurationChanged() {
  while (!current_.empty()) stale_.pushBack(*current_.front());
  // During a round this does nothing, and onAnswered takes up the stale entries.
  lookUp();
}

}  // namespace kq::engine
