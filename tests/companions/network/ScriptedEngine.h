#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/wire/Settings.h"
#include "support/System.h"
#include "support/WirePeer.h"

namespace kq::test {

// Listens where the network layer will look for its engine, and lets the test play that engine.
// What doesn't happen as the test expects throws.
class ScriptedEngine {
 public:
  ScriptedEngine() {
    SetEnvironment("HOSKEL_PORT", std::to_string(acceptor_.local_endpoint().port()));
    acceptor_.non_blocking(true);
  }

  // Takes the next connection, and returns its greeting.
  void accept() {
    if (!accept(kDeadline)) throw std::runtime_error("nobody connected");
  }
  // The same, false when nobody connects within `patience`.
  bool accept(std::chrono::milliseconds patience) {
    asio::ip::tcp::socket socket(context_);
    std::error_code error;
    if (!WaitUntil([&] { return acceptor_.accept(socket, error), !error; }, patience)) return false;
    peer_.emplace(std::move(socket));
    peer_->send(expect<wire::Hello>());
    return true;
  }

  template <class Message>
  Message expect() {
    return std::get<Message>(next().value());
  }

  // The client's next message but a heartbeat, which it sends whenever it has been silent for a
  // while, or a request for answers, which only `answerRequests` counts; nothing when it has gone.
  std::optional<wire::ClientMessage> next() {
    std::optional<wire::ClientMessage> message;
    for (;;) {
      message = peer_->fromClient();
      if (!message || !std::holds_alternative<wire::AnswerWrites>(*message)) {
        if (!message || !std::holds_alternative<wire::Heartbeat>(*message)) return message;
      } else {
        ++answerRequests_;
      }
    }
  }
  // Those that `next` has passed over.
  int answerRequests() const { return answerRequests_; }
  // Whether the client's next message but a heartbeat asks for answers.
  bool nextAsksForAnswers() {
    std::optional<wire::ClientMessage> message;
    do {
      message = peer_->fromClient();
    } while (message && std::holds_alternative<wire::Heartbeat>(*message));
    if (!message) throw std::runtime_error("the client has gone");
    return std::holds_alternative<wire::AnswerWrites>(*message);
  }

  // Says that it is alive, as a real engine does, for as long as it lives. The test must not use
  // the peer meanwhile. It waits on a condition of its own rather than on a stop token, whose
  // callbacks end in a wait that the Windows toolchain's library can sleep through for good.
  class Heartbeats {
   public:
    explicit Heartbeats(WirePeer& peer)
        : thread_([this, &peer] {
            std::unique_lock lock(mutex_);
            do {
              peer.send(wire::Heartbeat());
            } while (!stopped_.wait_for(lock, wire::kHeartbeatInterval, [&] { return stopping_; }));
          }) {}
    Heartbeats(const Heartbeats&) = delete;
    Heartbeats& operator=(const Heartbeats&) = delete;
    ~Heartbeats() {
      {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      stopped_.notify_all();
      thread_.join();
    }

   private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread thread_;
  };
  Heartbeats keepAlive() { return Heartbeats(*peer_); }

  // Takes the next connection, as another machine's engine, and keeps the one before for
  // `switchPeers`.
  void acceptAnother() {
    others_.push_back(std::move(peer_.value()));
    accept();
  }
  // Plays the connection kept last, and keeps the current one in its place.
  void switchPeers() { std::swap(peer_.value(), others_.back()); }

  WirePeer& peer() { return *peer_; }
  void hangUp() { peer_.reset(); }
  void stopListening() { acceptor_.close(); }

 private:
  asio::io_context context_;
  asio::ip::tcp::acceptor acceptor_{context_, {asio::ip::address_v4::loopback(), 0}};
  std::optional<WirePeer> peer_;
  std::vector<WirePeer> others_;
  int answerRequests_ = 0;
};

}  // namespace kq::test
