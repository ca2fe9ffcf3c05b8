#pragma once

#include <algorithm>
#include <chrono>

// How the event loops of both ends wait for their next task.
namespace kq::wire {

// A loop that sleeps until its next task pays for the sleep and the wake-up, which on a machine of
// virtual processors costs the sleeper and its waker about as much processor time as polling for
// 15 µs does. One that polls pays for all the time until the task comes, and for nothing else. So
// polling pays only for tasks that come sooner than that, and each loop learns from the gaps it
// sees whether they do.
//
// The loop keeps a credit of polling time: each time it polls through a gap in its tasks, the sleep
// that it saved is credited and the time it polled is charged. A gap polls for kWakeCost, and one
// that outlasts that window is charged all the time polled, after which the loop sleeps through
// it. It polls only while it has credit. So a stream of tasks a few microseconds apart is served
// without a sleep, while tasks that come farther apart, as a steady stream of some ten thousand a
// second does, find the loop asleep and cost it almost nothing between them. A loop whose gaps were
// short, and that slept through a long one with credit left, may have kept a partner waiting,
// which has gone to sleep meanwhile; so it polls through its next gap for as long as its credit
// lasts, and the two don't fall out of polling together over one stall of either.
//
// Where two loops answer each other, as in a ping-pong between programs, the gaps each sees are
// short only while the other polls too. So a loop without credit polls for a trial of kTrialLength
// at each multiple of its trial period on the machine's clock, which all loops read alike: their
// trials meet, whatever periods they have come to. A partner that was still asleep as the trial
// began may take longer than kWakeCost to wake, and must find the loop polling once it answers; so
// until a task comes while it polls, a loop in a trial polls through gaps of up to kTrialWindow, or
// as long as the last gap of the trial that it slept through took, its own wake-up and task
// included, up to kLongestTrialWindow: on a machine that is slow to wake its threads, each of two
// such loops would otherwise give up just before the other answers, trial after trial. A trial that
// ends without credit doubles the period, up to kRarestTrial; one that ends with credit resets it.
//
// `Clock` has a static `now()`, as the standard clocks do.
template <class Clock = std::chrono::steady_clock>
class BasicTaskPacing {
 public:
  using Duration = typename Clock::duration;

  // Polling for longer than this costs more than sleeping and being woken would.
  static constexpr Duration kWakeCost = std::chrono::microseconds(15);
  // What a run of short gaps saves up, so that a few long ones among them don't end the polling.
  static constexpr Duration kMostCredit = 4 * kWakeCost;
  // Long enough for a few round trips between sleeping loops.
  static constexpr Duration kTrialLength = std::chrono::microseconds(500);
  // Longer than a wake-up takes on a busy machine.
  static constexpr Duration kTrialWindow = std::chrono::microseconds(50);
  // Longer than a partner's answer takes where each wake-up takes some 100 µs, and less than half a
  // trial.
  static constexpr Duration kLongestTrialWindow = std::chrono::microseconds(200);
  static constexpr Duration kFirstTrialPeriod = std::chrono::milliseconds(4);
  static constexpr Duration kRarestTrial = std::chrono::milliseconds(64);
  // A task that takes less than this to come was ready, and no sleep went before it.
  static constexpr Duration kReadyTime = std::chrono::microseconds(1);
  // How many such in a row take the loop back to polling.
  static constexpr int kDenseRun = 16;

  // Runs one task of `context` (an asio::io_context, or what has its `poll_one` and `run_one`) if
  // one comes, or returns without one. Its exceptions pass through.
  template <class Context>
  void runOne(Context& context) {
    if (!isPolling_) {
      const typename Clock::time_point before = Clock::now();
      context.run_one();
      return afterSleep(before);
    }
    if (!isIdle_) {
      if (context.poll_one() != 0) return;
      isIdle_ = true;
      idleSince_ = Clock::now();
      return;
    }
    // Read before the poll, so that a task that comes is charged for the wait and not for its own
    // run; and the gap ends here even if the task throws.
    const typename Clock::time_point now = Clock::now();
    const bool isTrialWait = awaitsPartner_ && now < trialEnd_;
    const Duration window = isTrialWait      ? std::max(trialWindow_, kWakeCost + credit_)
                            : awaitsPartner_ ? kWakeCost + credit_
                                             : kWakeCost;
    if (now - idleSince_ >= window) {
      windowRanOut(now);
      context.run_one();
      if (isTrialWait)
        trialWindow_ = std::min(Duration(Clock::now() - idleSince_), kLongestTrialWindow);
      return;
    }
    isIdle_ = false;
    if (context.poll_one() != 0) return polledTask(now);
    isIdle_ = true;
  }

 private:
  // The task came while polling: the sleep it saved, less the time it took to come. A gap of a
  // trial may cost more than the sleep, and leaves no credit.
  void polledTask(typename Clock::time_point polled) {
    awaitsPartner_ = false;
    hadShortGap_ = polled - idleSince_ < kWakeCost;
    credit_ =
        std::clamp(credit_ + kWakeCost - (polled - idleSince_), Duration::zero(), kMostCredit);
  }

  void windowRanOut(typename Clock::time_point now) {
    isIdle_ = false;
    credit_ = std::max(credit_ - Duration(now - idleSince_), Duration::zero());
    const bool hasCredit = credit_ > Duration::zero();
    if (isTrying_ && (hasCredit || now >= trialEnd_)) {
      isTrying_ = false;
      trialPeriod_ = hasCredit ? kFirstTrialPeriod : std::min(2 * trialPeriod_, kRarestTrial);
    }
    isPolling_ = hasCredit || isTrying_;
    // A partner that had to wait for this loop to wake may have fallen asleep meanwhile.
    awaitsPartner_ = (awaitsPartner_ && isTrying_) || (hasCredit && hadShortGap_);
  }

  // A task that ran without polling, ready or awaited, may have ended a gap. A run of tasks that
  // were ready at once, as in a stream flat out, shows that polling would pay for itself now.
  void afterSleep(typename Clock::time_point before) {
    const typename Clock::time_point now = Clock::now();
    readyRun_ = now - before < kReadyTime ? readyRun_ + 1 : 0;
    if (readyRun_ >= kDenseRun) {
      readyRun_ = 0;
      isPolling_ = true;
      credit_ = std::max(credit_, kWakeCost);
      return;
    }
    const Duration intoPeriod = now.time_since_epoch() % trialPeriod_;
    if (intoPeriod >= kTrialLength) return;
    isPolling_ = isTrying_ = awaitsPartner_ = true;
    trialEnd_ = now - intoPeriod + kTrialLength;
    trialWindow_ = kTrialWindow;
  }

  // All of it belongs to the loop's thread.
  Duration credit_{};
  // Whether the loop polls before it sleeps: while it has credit, or tries.
  bool isPolling_ = false;
  // Whether it polls for a trial, until trialEnd_.
  bool isTrying_ = false;
  typename Clock::time_point trialEnd_;
  // Whether it polls through long gaps: in a trial until a task comes while it polls, and for the
  // one gap after a stall.
  bool awaitsPartner_ = false;
  // How long a gap of a trial may be polled through.
  Duration trialWindow_ = kTrialWindow;
  // Whether the last gap that it polled through was short, so that a long one after it is taken for
  // a stall.
  bool hadShortGap_ = false;
  Duration trialPeriod_ = kFirstTrialPeriod;
  // Tasks in a row that were ready when the loop, not polling, asked for one.
  int readyRun_ = 0;
  // Since the first poll that found nothing, while it polls through a gap.
  bool isIdle_ = false;
  typename Clock::time_point idleSince_;
};

using TaskPacing = BasicTaskPacing<>;

}  // namespace kq::wire
