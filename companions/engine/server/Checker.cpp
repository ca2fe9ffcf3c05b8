#include "engine/server/Checker.h"

#include <algorithm>
#include <tuple>

namespace kq::engine {
namespace {

constexpr unsigned kMostThreads = 4;

}  // namespace

struct Checker::Lane {
  struct Waiting {
    Job job;
    size_t cost;
  };

  std::deque<Waiting> jobs;
  bool isRunning = false;
  uint64_t due = 0;  // Of its latest turn.
};

Checker::Line::Line(Checker& checker) : checker_(checker), lane_(std::make_shared<Lane>()) {}

Checker::Line::~Line() { checker_.drop(*lane_); }

void Checker::Line::run(size_t cost, Job job) { checker_.add(lane_, std::move(job), cost); }

unsigned Checker::ThreadsFor(unsigned cores) { return std::clamp(cores, 2U, kMostThreads + 1) - 1; }

Checker::Checker(unsigned threads) {
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

Checker::~Checker() { stop(); }

void Checker::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  turnAdded_.notify_all();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void Checker::add(const std::shared_ptr<Lane>& lane, Job job, size_t cost) {
  bool isClaimed = false;
  {
    const std::lock_guard lock(mutex_);
    lane->jobs.push_back({std::move(job), cost});
    isClaimed = !lane->isRunning && lane->jobs.size() == 1;
    if (isClaimed) claimTurn(lane);
  }
  if (isClaimed) turnAdded_.notify_one();
}

// Its turn, if it has one, is skipped once it comes.
void Checker::drop(Lane& lane) {
  std::deque<Lane::Waiting> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped.swap(lane.jobs);
  }
}

void Checker::claimTurn(const std::shared_ptr<Lane>& lane) {
  const uint64_t start = std::max(clock_, lane->due);
  lane->due = start + lane->jobs.front().cost;
  turns_.push_back({start, lane->due, ++claims_, lane});
}

std::shared_ptr<Checker::Lane> Checker::nextTurn() {
  const auto turn = std::ranges::min_element(
      turns_, {}, [](const Turn& turn) { return std::tie(turn.due, turn.order); });
  clock_ = std::max(clock_, turn->start);
  std::shared_ptr<Lane> lane = std::move(turn->lane);
  if (turn != turns_.end() - 1) *turn = std::move(turns_.back());
  turns_.pop_back();
  return lane;
}

void Checker::work() {
  for (;;) {
    std::shared_ptr<Lane> lane;
    Job job;
    {
      std::unique_lock lock(mutex_);
      turnAdded_.wait(lock, [&] { return stopping_ || !turns_.empty(); });
      if (stopping_) return;
      lane = nextTurn();
      if (lane->jobs.empty()) continue;
      job = std::move(lane->jobs.front().job);
      lane->jobs.pop_front();
      lane->isRunning = true;
    }
    job();
    job = nullptr;
    bool isClaimed = false;
    {
      const std::lock_guard lock(mutex_);
      lane->isRunning = false;
      isClaimed = !lane->jobs.empty();
      if (isClaimed) claimTurn(lane);
    }
    if (isClaimed) turnAdded_.notify_one();
  }
}

}  // namespace kq::engine
