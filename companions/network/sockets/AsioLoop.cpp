#include "network/sockets/AsioLoop.h"

#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include "kq/vel/exception/Exception.h"
#include "network/sockets/AsioEngineSocket.h"
#include "network/wire/TaskPacing.h"

namespace kq::net {

AsioLoop::AsioLoop(uint16_t port) : port_(port), thread_([this] { run(); }) {}

void AsioLoop::run() {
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

void AsioLoop::stop() noexcept {
  context_.stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace kq::net
