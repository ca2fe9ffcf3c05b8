/*
 * Handles events one by one on its own thread, and after each flushes the senders that asked for
 * it. Other threads hand in tasks through the mailbox, which drops them once closed. The waiting
 * senders form a linked list that owns them, with each in it at most once.
 */
#include "engine/server/Loop.h"

#include <utility>

#include <asio/post.hpp>

#include "kq/vel/exception/Exception.h"
#include "kq/vel/osdep/Sleep.h"
#include "network/wire/TaskPacing.h"

namespace kq::engine {

void Mailbox::close() {
  const std::lock_guard lock(mutex_);
  context_ = nullptr;
}

void Mailbox::deliver(std::function<void()>& task) {
  const std::lock_guard lock(mutex_);
  if (context_) asio::post(*context_, std::move(task));
}

void Mailbox::awaitMemory() {
  constexpr uint32_t kPauseMs = 50;
  vel::osdep::Sleep(kPauseMs);
}

void Loop::start() {
  thread_ = std::thread([this] { run(); });
}

void Loop::stop() {
  // Closed first, so that no other thread can post to the context that is destroyed below.
  mailbox_->close();
  if (thread_.joinable()) {
    context_->stop();
    thread_.join();
  }
  context_.reset();
}

void Loop::flushSoon(std::shared_ptr<Sender> sender) noexcept {
  if (std::exchange(sender->awaitsFlush_, true)) return;
  // The raw pointer is followed only while the list isn't empty, and then the list keeps its
  // target alive.
  Sender* const previous = std::exchange(lastToFlush_, sender.get());
  (firstToFlush_ ? previous->nextToFlush_ : firstToFlush_) = std::move(sender);
}

void Loop::run() {
  wire::TaskPacing pacing;
  while (!context_->stopped()) {
    try {
      pacing.runOne(*context_);
    } catch (const std::bad_alloc&) {
      // Reporting it would need memory too.
    } catch (const std::exception& error) {
      vel::ReportUnexpectedException(error);
    }
    flushAll();
  }
}

void Loop::flushAll() {
  while (const std::shared_ptr<Sender> sender = std::move(firstToFlush_)) {
    firstToFlush_ = std::move(sender->nextToFlush_);
    // Cleared before the flush, so that a sender can queue itself again from within it and still
    // be reached by this loop.
    sender->awaitsFlush_ = false;
    sender->flush();
  }
}

}  // namespace kq::engine
