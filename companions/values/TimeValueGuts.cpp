/*
 * Holds one absolute time that is fixed at construction, so truth, number, order and the getters
 * all read the same unchanging member.
 */
#include "interfaces/VarDataFactories.h"
#include "kq/vel/AbsTime.h"
#include "values/Guts.h"

namespace kq::values {
namespace {

// Its numeric value is in seconds.
class TimeValueGuts final : public Guts<TimeValueGuts, ITimeValueGuts> {
 public:
  explicit TimeValueGuts(vel::AbsTime time) : time_(time) {}

  bool toBool() const override { return !time_.isZero(); }
  double toDouble() const override { return vel::AbsTimeToDouble(time_); }
  std::weak_ordering order(const TimeValueGuts& other) const { return time_ <=> other.time_; }

  void getTimestamp(vel::AbsTime& time) const override { time = time_; }
  void getTimeValue(vel::AbsTime& time) const override { time = time_; }
  const vel::AbsTime& serializedTime() const override { return time_; }

 private:
  const vel::AbsTime time_;
};

}  // namespace
}  // namespace kq::values

// The time is copied into the new object, so the pointer must not be null but need only stay valid
// during the call.
ITimeValueGuts* NewVarDataSSTimeValue(const kq::vel::AbsTime* time) {
  return new kq::values::TimeValueGuts(*time);
}
