#include "engine/server/Variables.h"

#include "engine/catalog/Path.h"

namespace kq::engine {
namespace {

// Of each queue. A round keeps all others out of the database, and holds up the next Open.
constexpr size_t kMostInRound = 256;

}  // namespace

Variables::Watch::Watch(Variables& variables, const vel::QuarnURL& path, vel::WideView pathText,
                        Variable::Watcher& watcher)
    : variables_(variables),
      watcher_(watcher),
      entry_(variables.findOrAdd(path, pathText)),
      firstRound_(variables.round_ + 1) {
  move(entry_, variables.opened_);
  variable().add(watcher);
}

Variables::Watch::~Watch() {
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
  std::vector<Queue::iterator> asked;
  for (Queue* queue : {&opened_, &stale_}) {
    auto entry = queue->begin();
    for (size_t count = std::min(queue->size(), kMostInRound); count > 0; --count, ++entry) {
      lookups.push_back({entry->key, entry->path, entry->variable.id(), {}});
      asked.push_back(entry);
    }
  }
  lookups_ = std::move(lookups);
  catalog_.lookUp(lookups_, [this] { mailbox_->post([this] { onAnswered(); }); });

  asking_ = true;
  ++round_;
  for (const Queue::iterator entry : asked) {
    entry->askedInRound = round_;
    move(entry, current_);
  }
}

void Variables::list(const std::shared_ptr<Listing>& listing, Catalog::Callback done) {
  catalog_.list(listing, [this, done = std::move(done)] { mailbox_->post(done); });
}

Value Variables::currentValueOf(const Listing::Entry& entry) const {
  const auto known = byKey_.find(entry.key);
  if (known == byKey_.end() || known->second->variable.id() != entry.finding.id)
    return entry.finding.startValue;
  return known->second->variable.sample().value;
}

Variables::Queue::iterator Variables::findOrAdd(const vel::QuarnURL& path, vel::WideView pathText) {
  std::string key = KeyOf(path);
  if (const auto known = byKey_.find(key); known != byKey_.end()) return known->second;

  Queue added;
  added.push_back({{}, std::move(key), vel::WideString(pathText), &opened_});
  const auto entry = added.begin();
  byKey_.emplace(entry->key, entry);
  opened_.splice(opened_.end(), added);
  return entry;
}

void Variables::move(Queue::iterator entry, Queue& queue) {
  if (entry->queue != &queue)
    queue.splice(queue.end(), *std::exchange(entry->queue, &queue), entry);
}

void Variables::dropIfUnused(Queue::iterator entry) {
  if (entry->variable.isInUse()) return;
  byKey_.erase(entry->key);
  entry->queue->erase(entry);
}

void Variables::onAnswered() {
  asking_ = false;
  for (Lookup& lookup : std::exchange(lookups_, {})) {
    // The variable may have been dropped meanwhile, and even been added again.
    const auto known = byKey_.find(lookup.key);
    if (known == byKey_.end() || known->second->askedInRound != round_) continue;
    known->second->variable.apply(std::move(lookup.finding), round_);
    dropIfUnused(known->second);
  }
  lookUp();
}

void Variables::onConfigurationChanged() {
  while (!current_.empty()) move(current_.begin(), stale_);
  lookUp();
}

}  // namespace kq::engine
