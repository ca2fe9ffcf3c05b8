#include <chrono>
#include <cstring>
#include <vector>

#include "companions/engine/Fixture.h"
#include "network/wire/Settings.h"
#include "support/HugeValues.h"
#include "support/System.h"

namespace kq::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Beyond what the allocator takes from its heap, so that it gives such a value back once it's gone.
constexpr uint32_t kValueSize = 40 << 20;
// A reader that takes it this fast, through a small buffer of its own, keeps the engine sending it
// for longer than the engine grants one that takes nothing.
constexpr double kSlowBytesPerSecond = 3 << 20;
constexpr int kSlowBufferSize = 256 << 10;
// AddressSanitizer keeps what was freed for a while, so only a plain build shows it given back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryLeaves = false;
#else
constexpr bool kFreedMemoryLeaves = true;
#endif

std::vector<uint8_t> LargeRawBytes() {
  std::vector<uint8_t> value(kValueSize);
  const uint32_t head[] = {huge::kRawBytes, kValueSize - huge::kHeadBytes};
  std::memcpy(value.data(), head, sizeof head);
  value[huge::kHeadBytes] = 0x5A;
  value.back() = 0xA5;
  return value;
}

// Takes what has come, up to `count` bytes, and never waits.
size_t TakeSome(asio::ip::tcp::socket& socket, wire::ByteQueue& taken, size_t count) {
  const std::span<uint8_t> room = taken.prepare(count).first(count);
  std::error_code error;
  const size_t got = socket.receive(asio::buffer(room.data(), room.size()), 0, error);
  taken.commit(error ? 0 : got);
  return error ? 0 : got;
}

// Two subscribers of one large value, which a small one replaces at once: one stops reading
// while the value is under way, yet goes on saying that it is alive; the other takes it slowly.
// The first used to keep the old value, outside any limit, for as long as it stayed.
TEST_F(EngineTest, AStalledSubscriberIsEndedAndFreedWhileASlowOneGetsTheValueWhole) {
  Client stalled = subscriberOf(kFlow);
  Client slow = subscriberOf(kFlow);
  slow.socket().set_option(asio::socket_base::receive_buffer_size(kSlowBufferSize));
  HandWriter writer(engine_.port(), uR"(\\.\plant\tank\flow)");
  const std::optional<uint64_t> before = ResidentBytes(engine_.process().id());

  const auto start = Clock::now();
  ASSERT_EQ(writer.write(LargeRawBytes()), wire::Fault::None);
  ASSERT_EQ(writer.write(VarData(3.0)), wire::Fault::None);

  // Each says that it is alive twice a second, as the library does when it has nothing to send.
  wire::ByteQueue taken;
  size_t takenCount = 0;
  auto nextHeartbeat = start;
  std::optional<Clock::time_point> stalledEnd;
  const auto done = [&] {
    const auto now = Clock::now();
    if (now >= nextHeartbeat) {
      nextHeartbeat = now + 500ms;
      if (!stalledEnd && !stalled.send(wire::Heartbeat())) stalledEnd = now;
      slow.send(wire::Heartbeat());
    }
    const double allowed = std::chrono::duration<double>(now - start).count() * kSlowBytesPerSecond;
    if (allowed > static_cast<double>(takenCount))
      takenCount += TakeSome(slow.socket(), taken, static_cast<size_t>(allowed) - takenCount);
    return stalledEnd && takenCount > kValueSize + 2 * wire::kHeaderSize;
  };
  ASSERT_TRUE(WaitUntil(done));
  EXPECT_GE(*stalledEnd - start, wire::kClientStallLimit);

  // The large value came whole, though taking it lasted longer than a stall may, and then the
  // small.
  std::vector<uint64_t> qualities;
  while (qualities.size() < 2) {
    std::optional<wire::EngineMessage> message = wire::TakeEngineMessage(taken);
    while (!message) {
      ASSERT_TRUE(WaitUntil([&] { return TakeSome(slow.socket(), taken, 1 << 16) != 0; }));
      message = wire::TakeEngineMessage(taken);
    }
    const auto* update = std::get_if<wire::Update>(&*message);
    if (!update) continue;
    qualities.push_back(update->quality);
    if (qualities.size() == 1) {
      ASSERT_EQ(update->value.size(), kValueSize);
      EXPECT_EQ(update->value[huge::kHeadBytes], 0x5A);
      EXPECT_EQ(update->value.back(), 0xA5);
    } else {
      EXPECT_EQ(wire::ReceivedValue(update->value).toDouble(), 3.0);
    }
  }
  EXPECT_EQ(qualities, (std::vector<uint64_t>{0, 0}));
  EXPECT_GE(Clock::now() - start, wire::kClientStallLimit);

  if (!before || !kFreedMemoryLeaves) return;
  EXPECT_TRUE(WaitUntil([&] {
    slow.send(wire::Heartbeat());
    std::this_thread::sleep_for(100ms);
    return ResidentBytes(engine_.process().id()).value_or(UINT64_MAX) < *before + kValueSize / 2;
  }));
}

}  // namespace
}  // namespace kq::test
