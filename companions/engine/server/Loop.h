#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <asio/io_context.hpp>

namespace kq::engine {

// The way onto the loop's thread for all others, which may outlive the loop.
class Mailbox {
 public:
  explicit Mailbox(asio::io_context& context) : context_(&context) {}

  // Does nothing once the loop has stopped. The task is moved on whole, so that no copy of what it
  // holds stays behind with the thread that posts it: the last copy of a value must go on the
  // loop's thread.
  template <class Task>
  void post(Task task) noexcept {
    std::optional<std::function<void()>> posted;
    for (;; awaitMemory()) {
      try {
        if (!posted) posted.emplace(std::move(task));
        return deliver(*posted);
      } catch (const std::bad_alloc&) {
        // Somebody waits for this task, so it can't be given up.
      }
    }
  }
  void close();

 private:
  // Takes the task only once the loop has it.
  void deliver(std::function<void()>& task);
  static void awaitMemory();

  std::mutex mutex_;
  asio::io_context* context_;  // Guarded by mutex_.
};

// The one thread that owns the connections and the variables, and so needs no lock for them.
class Loop {
 public:
  // Gathers what it has to send while an event is handled.
  class Sender {
   public:
    virtual void flush() noexcept = 0;

   protected:
    ~Sender() = default;

   private:
    friend class Loop;
    std::shared_ptr<Sender> nextToFlush_;
    bool awaitsFlush_ = false;
  };

  Loop() = default;
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;
  ~Loop() { stop(); }

  void start();
  // Ends the thread, and destroys all that was waiting for an event.
  void stop();

  asio::io_context& context() { return *context_; }
  const std::shared_ptr<Mailbox>& mailbox() const { return mailbox_; }

  // Senders are flushed when the current event has been handled, in the order of their first call.
  void flushSoon(std::shared_ptr<Sender> sender) noexcept;

 private:
  void run();
  void flushAll();

  std::optional<asio::io_context> context_{std::in_place, 1};
  const std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>(*context_);
  std::shared_ptr<Sender> firstToFlush_;
  Sender* lastToFlush_ = nullptr;
  std::thread thread_;
};

}  // namespace kq::engine
