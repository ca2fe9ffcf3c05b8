#include "network/sockets/AsioLoop.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include <asio/error.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include "kq/vel/exception/Exception.h"
#include "network/sockets/AsioEngineSocket.h"
#include "network/wire/TaskPacing.h"
#include "platform/Thread.h"

namespace kq::net {
namespace {

// The loop whose thread this is.
thread_local AsioLoop* ownLoop = nullptr;

// A program may end without stopping its connections, and then the runtime destroys asio's error
// categories, which every socket operation takes its errors from, while the loops still run. So
// the process's end halts them first: each loop stops before its next task, and its thread then
// waits for ever. For a loop whose thread is in a callback, the end waits up to kLongestWait.
class Halt {
 public:
  static constexpr auto kLongestWait = std::chrono::seconds(1);

  static Halt& instance() {
    static auto& halt = *new Halt;
    return halt;
  }

  // A loop that comes once the process has begun to end runs no task.
  void add(AsioLoop& loop) {
    const std::lock_guard lock(mutex_);
    running_.insert(&loop);
    if (hasBegun_) loop.halt();
  }

  // For a loop whose thread could not start.
  void remove(AsioLoop& loop) {
    const std::lock_guard lock(mutex_);
    running_.erase(&loop);
  }

  // On the loop's thread, after its last task. Once the process has begun to end, it never returns.
  void finish(AsioLoop& loop) {
    std::unique_lock lock(mutex_);
    running_.erase(&loop);
    changed_.notify_all();
    if (!hasBegun_) return;
    parked_.insert(&loop);
    for (;;) changed_.wait(lock);
  }

  // Once the loop's thread has finished: whether it waits for ever, so that it can't be joined.
  bool hasParked(AsioLoop& loop) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !running_.contains(&loop); });
    return parked_.contains(&loop);
  }

 private:
  // The categories are made first, so that they are destroyed after `haltAll`. It is set up from
  // this library, so that it goes with it should the library be unloaded first.
  Halt() : process_(platform::CurrentProcessId()) {
    asio::system_category();
    asio::error::get_misc_category();
    asio::error::get_netdb_category();
    asio::error::get_addrinfo_category();
    if (platform::ThreadsOutliveLibraryStatics()) std::atexit(haltAll);
  }

  static void haltAll() {
    Halt& halt = instance();
    // A child that a fork made has none of the loops' threads.
    if (platform::CurrentProcessId() != halt.process_) return;
    std::unique_lock lock(halt.mutex_);
    halt.hasBegun_ = true;
    // A callback may have ended the process, on its own loop's thread.
    if (ownLoop) halt.running_.erase(ownLoop);
    for (AsioLoop* loop : halt.running_) loop->halt();
    halt.changed_.wait_for(lock, kLongestWait, [&] { return halt.running_.empty(); });
  }

  const uint32_t process_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_. A parked loop's object may be gone, so it only stands for itself.
  std::unordered_set<AsioLoop*> running_;
  std::unordered_set<const AsioLoop*> parked_;
  bool hasBegun_ = false;
};

}  // namespace

AsioLoop::AsioLoop(std::optional<uint16_t> port) : port_(port) {
  Halt::instance().add(*this);
  try {
    thread_ = std::thread([this] { run(); });
  } catch (...) {
    Halt::instance().remove(*this);
    throw;
  }
}

void AsioLoop::run() {
  ownLoop = this;
  {
    const auto work = asio::make_work_guard(context_);
    wire::TaskPacing pacing;
    while (!context_.stopped()) {
      try {
        pacing.runOne(context_);
      } catch (const std::bad_alloc&) {
        // Reporting it would need memory too.
      } catch (const std::exception& error) {
        vel::ReportUnexpectedException(error);
      } catch (...) {
        // Of a type that can't be reported. It ends only its task all the same.
      }
    }
  }
  Halt::instance().finish(*this);
}

void AsioLoop::post(Task task) { asio::post(context_, std::move(task)); }

void AsioLoop::postAfter(std::chrono::microseconds delay, Task task) {
  auto timer = std::make_shared<asio::steady_timer>(context_, delay);
  timer->async_wait([timer, task = std::move(task)](std::error_code) { task(); });
}

bool AsioLoop::isCurrent() const { return context_.get_executor().running_in_this_thread(); }

std::shared_ptr<EngineSocket> AsioLoop::connect(const vel::WideString& machine,
                                                EngineSocketHandler& handler) {
  auto connection = std::make_shared<AsioEngineSocket>(*this, handler);
  connection->start(machine);
  return connection;
}

void AsioLoop::halt() noexcept {
  isStopping_.store(true, std::memory_order_relaxed);
  context_.stop();
}

void AsioLoop::stop() noexcept {
  halt();
  if (!thread_.joinable()) return;
  if (Halt::instance().hasParked(*this))
    thread_.detach();
  else
    thread_.join();
}

}  // namespace kq::net
