#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include <asio/ip/tcp.hpp>

#include "network/sockets/AsioLoop.h"
#include "network/wire/ByteQueue.h"
#include "network/wire/Messages.h"

namespace kq::net {

// An Update whose FlexData is received into a block from DLLAlloc.
struct LargeIncomingValue {
  struct FreeBlock {
    void operator()(uint8_t* block) const noexcept;
  };

  wire::Update update;
  std::unique_ptr<uint8_t, FreeBlock> storage;
  uint32_t size = 0;
  uint32_t filled = 0;
};

// Finds a machine, connects to its engine, greets it, and then passes its messages on for as long
// as they keep coming.
class AsioEngineSocket final : public EngineSocket,
                               public std::enable_shared_from_this<AsioEngineSocket> {
 public:
  AsioEngineSocket(AsioLoop& loop, EngineSocketHandler& handler)
      : loop_(loop), handler_(&handler) {}

  void start(const vel::WideString& machine);

  size_t trySend(std::span<const uint8_t> bytes) noexcept override;
  void awaitRoom() override;
  void close() noexcept override;

 private:
  enum class Phase { Dialling, Greeting, Talking };

  // A completion handler that calls `step` unless the connection has closed.
  template <class... Arguments>
  auto then(void (AsioEngineSocket::*step)(Arguments...));

  void dial(std::optional<uint32_t> address);
  void onDialled(std::error_code error);
  void receive();
  void onReceived(std::error_code error, size_t count);
  // Passes on the messages that have arrived whole, and then starts taking a large FlexData value
  // into its own storage if one has begun.
  void handleReceived();
  void onValueReceived(std::error_code error, size_t count);
  void watchRoom();
  void onRoom(std::error_code);
  void onTick();
  void fail(wire::Fault fault);

  AsioLoop& loop_;

  // Owned by the loop's thread.
  EngineSocketHandler* handler_;  // Null once closed.
  Phase phase_ = Phase::Dialling;
  wire::ByteQueue received_;
  // The Update whose FlexData is being received straight into its own storage, so that it needn't
  // be copied out of `received_`.
  std::optional<LargeIncomingValue> largeValue_;
  int silentTicks_ = 0;
  bool trimDue_ = false;

  // Other threads only send, and under the mutex; the loop's thread takes it to close.
  std::mutex sendMutex_;
  std::optional<asio::ip::tcp::socket> socket_;
};

}  // namespace kq::net
