#pragma once

#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "engine/catalog/Value.h"
#include "network/wire/Codec.h"

namespace kq::engine {

// What has arrived from one peer. Memory is taken as bytes arrive, not as a length announces them.
// A large message is received by itself, so that its value can stay where it lies.
class Input {
 public:
  // Where the next bytes go; `commit` adds those that came. Throws ProtocolError.
  std::span<uint8_t> room();
  void commit(size_t count) { received_.commit(count); }

  // As wire::MessageSize and wire::TakeClientMessage.
  std::optional<size_t> nextSize() const { return wire::MessageSize(received_.bytes()); }
  std::optional<wire::ClientMessage> take() { return wire::TakeClientMessage(received_); }
  // Makes the value of the message just taken last. Its copies must stay on this thread.
  Value keep(wire::ValueBytes bytes);

  // Once a tick: gives back the storage kept for large values, unless one has come since the last
  // tick. A peer that is never idle would otherwise keep the largest it ever sent.
  void onTick() {
    if (!std::exchange(hasTakenLarge_, false)) spare_->trim();
  }

 private:
  struct LentStorage;

  wire::ByteQueue received_;
  // The storage of a large value that is gone. Fresh pages cost more than receiving into them does.
  const std::shared_ptr<wire::ByteQueue> spare_ = std::make_shared<wire::ByteQueue>();
  bool hasTakenLarge_ = false;
};

}  // namespace kq::engine
