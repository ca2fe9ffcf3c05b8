#include "engine/server/Checker.h"

#include <algorithm>

namespace kq::engine {
namespace {

constexpr unsigned kMostThreads = 4;

}  // namespace

struct Checker::Lane {
  std::deque<Job> jobs;  // Those that wait.
  bool isRunning = false;
};

Checker::Line::Line(Checker& checker) : checker_(checker), lane_(std::make_shared<Lane>()) {}

Checker::Line::~Line() { checker_.drop(*lane_); }

void Checker::Line::run(Job job) { checker_.add(lane_, std::move(job)); }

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

void Checker::add(const std::shared_ptr<Lane>& lane, Job job) {
  bool isTurn = false;
  {
    const std::lock_guard lock(mutex_);
    lane->jobs.push_back(std::move(job));
    isTurn = !lane->isRunning && lane->jobs.size() == 1;
    if (isTurn) turns_.push_back(lane);
  }
  if (isTurn) turnAdded_.notify_one();
}

// Its turn, if it has one, is skipped once it comes.
void Checker::drop(Lane& lane) {
  std::deque<Job> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped.swap(lane.jobs);
  }
}

void Checker::work() {
  for (;;) {
    std::shared_ptr<Lane> lane;
    Job job;
    {
      std::unique_lock lock(mutex_);
      turnAdded_.wait(lock, [&] { return stopping_ || !turns_.empty(); });
      if (stopping_) return;
      lane = std::move(turns_.front());
      turns_.pop_front();
      if (lane->jobs.empty()) continue;
      job = std::move(lane->jobs.front());
      lane->jobs.pop_front();
      lane->isRunning = true;
    }
    job();
    job = nullptr;
    bool isTurn = false;
    {
      const std::lock_guard lock(mutex_);
      lane->isRunning = false;
      isTurn = !lane->jobs.empty();
      if (isTurn) turns_.push_back(std::move(lane));
    }
    if (isTurn) turnAdded_.notify_one();
  }
}

}  // namespace kq::engine
