#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/catalog/Findings.h"
#include "engine/server/Backlog.h"

namespace kq::engine {

// The value at one path, and what the configuration last said about that path. It stays through
// the deletion and the return of the configured variable.
class Variable {
 public:
  // No call may add or remove a watcher.
  class Watcher {
   public:
    // `update` is the sample, encoded once for all watchers.
    virtual void onWritten(const Sample& sample, const wire::SharedUpdate& update) noexcept = 0;
    // The value is gone, and with it the variable that the watcher knew.
    virtual void onLost(wire::Fault fault) noexcept = 0;
    // The configuration was consulted in that round, or could not be read.
    virtual void onChecked(uint64_t round, bool succeeded) noexcept = 0;

   protected:
    ~Watcher() = default;

   private:
    friend class Variable;
    uint32_t position_ = 0;
  };

  void add(Watcher& watcher);
  void remove(Watcher& watcher) noexcept;
  // Whether it holds anything that the configuration can't tell again.
  bool isInUse() const { return wasWritten_ || firstWatcher_; }

  // Nothing until the configuration has been read.
  std::optional<wire::Fault> fault() const { return fault_; }
  const std::optional<vel::Guid>& id() const { return id_; }
  const Protection::Pointer& protection() const { return protection_; }
  const Sample& sample() const { return sample_; }

  void write(Value value, vel::AbsTime now) noexcept;
  void apply(Finding finding, uint64_t round) noexcept;

 private:
  void store(Value value, uint64_t quality, vel::AbsTime now);
  void startOver(Finding& finding);
  template <class Call>
  void forEachWatcher(Call call) const {
    if (firstWatcher_) call(*firstWatcher_);
    if (otherWatchers_)
      for (Watcher* watcher : *otherWatchers_) call(*watcher);
  }

  Sample sample_;
  // The first takes no heap block of its own, since most variables have one watcher. A watcher's
  // position is 0 for the first, and counts on through the others.
  Watcher* firstWatcher_ = nullptr;
  std::unique_ptr<std::vector<Watcher*>> otherWatchers_;  // Made for the second.
  Protection::Pointer protection_;
  std::optional<vel::Guid> id_;
  std::optional<wire::Fault> fault_;
  bool wasWritten_ = false;
};

}  // namespace kq::engine
