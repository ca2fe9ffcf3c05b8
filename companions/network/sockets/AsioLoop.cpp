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
thread_local asio::io_context* ownContext = nullptr;

// A program may end without stopping its connections, and then the runtime destroys asio's error
// categories, which every socket operation takes its errors from, while the loops still run. So
// the process's end halts them first: each loop stops before its next task, and its thread then
// waits for ever. A loop whose thread is in a callback gets it back until kLongestWait is over.
class Halt {
 public:
  static constexpr auto kLongestWait = std::chrono::seconds(1);

  static Halt& instance() {
    static auto& halt = *new Halt;
    return halt;
  }

  void add(asio::io_context& context) {
    const std::lock_guard lock(mutex_);
    running_.insert(&context);
  }

  // On the loop's thread, after its last task. Once the process has begun to end, it never returns.
  void finish(asio::io_context& context) {
    std::unique_lock lock(mutex_);
    running_.erase(&context);
    if (!hasBegun_) return;
    changed_.notify_all();
    for (;;) changed_.wait(lock);
  }

  // For a loop whose thread could not start.
  void remove(asio::io_context& context) {
    const std::lock_guard lock(mutex_);
    running_.erase(&context);
  }

  bool hasBegun() {
    const std::lock_guard lock(mutex_);
    return hasBegun_;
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
    if (ownContext) halt.running_.erase(ownContext);
    for (asio::io_context* context : halt.running_) context->stop();
    halt.changed_.wait_for(lock, kLongestWait, [&] { return halt.running_.empty(); });
  }

  const uint32_t process_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::unordered_set<asio::io_context*> running_;  // Guarded by mutex_.
  bool hasBegun_ = false;                          // Guarded by mutex_.
};

}  // namespace

AsioLoop::AsioLoop(uint16_t port) : port_(port) {
  Halt::instance().add(context_);
  try {
    thread_ = std::thread([this] { run(); });
  } catch (...) {
    Halt::instance().remove(context_);
    throw;
  }
}

void AsioLoop::run() {
  ownContext = &context_;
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
  Halt::instance().finish(context_);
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

// Once the process has begun to end, the thread may wait for ever.
void AsioLoop::stop() noexcept {
  context_.stop();
  if (!thread_.joinable()) return;
  if (Halt::instance().hasBegun())
    thread_.detach();
  else
    thread_.join();
}

}  // namespace kq::net
