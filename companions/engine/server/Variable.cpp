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
  watcher.position_ = static_cast<uint32_t>(watchers_.size());
  watchers_.push_back(&watcher);
}

void Variable::remove(Watcher& watcher) noexcept {
  watchers_.back()->position_ = watcher.position_;
  watchers_[watcher.position_] = watchers_.back();
  watchers_.pop_back();
}

void Variable::write(Value value, vel::AbsTime now) noexcept {
  store(std::move(value), DataQuality::Good, now);
  wasWritten_ = true;
  if (watchers_.empty()) return;
  const wire::SharedUpdate update = sample_.encoded();
  for (Watcher* watcher : watchers_) watcher->onWritten(sample_, update);
}

// A configuration that can't be read changes nothing: values go on flowing under the last rights.
void Variable::apply(Finding finding, uint64_t round) noexcept {
  const bool succeeded = finding.fault != Fault::ConfigurationUnreadable;
  if (succeeded) {
    if (!fault_ || finding.id != id_) startOver(finding);
    fault_ = finding.fault;
    protection_ = std::move(finding.protection);
  }
  for (Watcher* watcher : watchers_) watcher->onChecked(round, succeeded);
}

void Variable::store(Value value, uint64_t quality, vel::AbsTime now) {
  sample_.quality = quality;
  sample_.timestamp = std::max(now, sample_.timestamp + kTimestampStep);
  sample_.value = std::move(value);
}

void Variable::startOver(Finding& finding) {
  // Without a fault, it was deleted and made again between two looks.
  const Fault loss = finding.fault == Fault::None ? Fault::NoSuchVariable : finding.fault;
  for (Watcher* watcher : watchers_) watcher->onLost(loss);

  uint64_t quality = DataQuality::Nonexistent;
  if (finding.id)
    quality = finding.startValue.size() == 0 ? DataQuality::NoKnownValue : DataQuality::Good;
  store(std::move(finding.startValue), quality, vel::AbsTime::now());
  id_ = finding.id;
  wasWritten_ = false;
}

}  // namespace kq::engine
