#include "engine/server/Checker.h"

namespace kq::engine {

Checker::Checker() : thread_([this] { work(); }) {}

Checker::~Checker() { stop(); }

void Checker::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  jobAdded_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Checker::run(Job job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  jobAdded_.notify_one();
}

void Checker::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      jobAdded_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace kq::engine
