#include "engine/server/Variable.h"

#include <algorithm>

#include "quarn/hxstatic/DataQuality.h"

namespace kq::engine {
namespace {

using wire::Fault;

// 100 ns, rounded up: the finest step that callers of the library can tell.
constexpr vel::AbsTime kTimestampStep = vel::AbsTime::fromParts(0, UINT64_MAX / 10'000'000 + 1);

}  // namespace

void Variable::add(Watcher& watcher) {
  if (!firstWatcher_) {
    watcher.position_ = 0;
    firstWatcher_ = &watcher;
    return;
  }
  if (!otherWatchers_) otherWatchers_ = std::make_unique<std::vector<Watcher*>>();
  watcher.position_ = static_cast<uint32_t>(otherWatchers_->size() + 1);
  otherWatchers_->push_back(&watcher);
}

// The last takes the place of the one that goes.
void Variable::remove(Watcher& watcher) noexcept {
  const bool isOnly = !otherWatchers_ || otherWatchers_->empty();
  Watcher* const last = isOnly ? firstWatcher_ : otherWatchers_->back();
  last->position_ = watcher.position_;
  (watcher.position_ == 0 ? firstWatcher_ : (*otherWatchers_)[watcher.position_ - 1]) = last;
  if (isOnly) {
    firstWatcher_ = nullptr;
  } else {
    otherWatchers_->pop_back();
  }
}

void Variable::write(Value value, vel::AbsTime now) noexcept {
  store(std::move(value), DataQuality::Good, now);
  wasWritten_ = true;
  if (!firstWatcher_) return;
  const wire::SharedUpdate update = sample_.encoded();
  forEachWatcher([&](Watcher& watcher) { watcher.onWritten(sample_, update); });
}

// A configuration that can't be read changes nothing: values go on flowing under the last rights.
void Variable::apply(Finding finding, uint64_t round) noexcept {
  const bool succeeded = finding.fault != Fault::ConfigurationUnreadable;
  if (succeeded) {
    if (!fault_ || finding.id != id_) startOver(finding);
    fault_ = finding.fault;
    protection_ = std::move(finding.protection);
  }
  forEachWatcher([&](Watcher& watcher) { watcher.onChecked(round, succeeded); });
}

void Variable::store(Value value, uint64_t quality, vel::AbsTime now) {
  sample_.quality = quality;
  sample_.timestamp = std::max(now, sample_.timestamp + kTimestampStep);
  sample_.value = std::move(value);
}

void Variable::startOver(Finding& finding) {
  // Without a fault, it was deleted and made again between two looks.
  const Fault loss = finding.fault == Fault::None ? Fault::NoSuchVariable : finding.fault;
  forEachWatcher([&](Watcher& watcher) { watcher.onLost(loss); });

  uint64_t quality = DataQuality::Nonexistent;
  if (finding.id)
    quality = finding.startValue.size() == 0 ? DataQuality::NoKnownValue : DataQuality::Good;
  store(std::move(finding.startValue), quality, vel::AbsTime::now());
  id_ = finding.id;
  wasWritten_ = false;
}

}  // namespace kq::engine
