#include <list>
#include <random>

#include "faults/Soak.h"
#include "support/WirePeer.h"
#include "system/Fixture.h"

namespace kq::test {
namespace {

// The engine's own use and reserve, and a seat for each of a hundred peers.
constexpr uint64_t kEngineDescriptors = 132;
// Those that came first, of which none has left, and which the engine must have taken in.
constexpr int kSurelySeated = 90;
// What an engine may add over the last quarter of many waves, once its allocator has warmed up (and
// a sanitizer has filled its quarantine, which takes a dozen): slack, and never a share of each of
// the thousands of peers that have come and gone.
constexpr uint64_t kMemoryAllowance = 3 << 20;

enum Conduct { kSilent, kGarbage, kStalled };
constexpr int kConducts = 3;

// A peer that never greets, one that sends noise, and one that subscribes and then reads nothing.
WirePeer Hostile(asio::io_context& context, uint16_t port, Conduct conduct,
                 std::minstd_rand& random) {
  asio::ip::tcp::socket socket(context);
  socket.connect({asio::ip::address_v4::loopback(), port});
  WirePeer peer(std::move(socket));
  if (conduct == kGarbage) {
    std::vector<uint8_t> noise(1 + random() % 256);
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
    peer.sendBytes(noise);
  } else if (conduct == kStalled) {
    peer.send(wire::Hello());
    peer.send(wire::Open{1, false, true, 0, vel::WideString(uR"(\\anywhere\plant\level)")});
  }
  return peer;
}

using Crowd = SystemTest;

TEST_F(Crowd, WellBehavedClientsAreServedAmongHostileOnesAtTheDescriptorLimit) {
  // A few waves only show that memory is read; the long form shows that it levels off.
  const int waves = ShortOrLong(3, 40);
  const int crowdSize = ShortOrLong(150, 500);
  constexpr int kValuesInWave = 20;
  if (LimitDescriptors(kEngineDescriptors)) {
    engine_.restart();
    LimitDescriptors(std::nullopt);
  }
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  const Connection writer = Writer(kLevel);

  asio::io_context context;
  std::minstd_rand random(crowdSize);
  double value = 0;
  std::vector<uint64_t> memory;
  for (int wave = 0; wave < waves; ++wave) {
    std::list<WirePeer> crowd;
    std::vector<WirePeer*> seated;
    for (int i = 0; i < crowdSize; ++i) {
      const auto conduct = static_cast<Conduct>(i % kConducts);
      crowd.push_back(Hostile(context, engine_.port(), conduct, random));
      if (conduct == kStalled && i < kSurelySeated) seated.push_back(&crowd.back());
    }
    // The engine is full before the well-behaved go on.
    for (WirePeer* peer : seated) {
      const std::optional<wire::EngineMessage> greeting = peer->fromEngine();
      ASSERT_TRUE(greeting && std::holds_alternative<wire::Hello>(*greeting));
    }
    for (int i = 0; i < kValuesInWave; ++i) {
      Write(writer, ++value);
      while (recorder.nextNumber() != value) {
      }
    }
    crowd.clear();
    if (const std::optional<uint64_t> bytes = ResidentBytes(engine_.process().id()))
      memory.push_back(*bytes);
  }

  EXPECT_EQ(StatusOf(subscriber), QRBStatusConnected);
  if (memory.empty()) return;
  std::cout << "the engine's memory after each wave, in KiB:";
  for (const uint64_t bytes : memory) std::cout << ' ' << bytes / 1024;
  std::cout << '\n';
  if (IsSoaking()) {
    EXPECT_LE(memory.back(), memory[memory.size() * 3 / 4] + kMemoryAllowance);
  }
}

}  // namespace
}  // namespace kq::test
