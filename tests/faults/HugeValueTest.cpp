#include "network/wire/ValueFrame.h"
#include "support/WirePeer.h"
#include "system/Fixture.h"

namespace kq::test {
namespace {

using wire::Fault;

// A Vector of empty Dictionaries that fills the largest message: eight bytes each, and each many
// times that once decoded.
std::vector<uint8_t> EmptyDictionaries() {
  constexpr uint32_t kVector = 0x3007;
  constexpr uint32_t kDictionary = 0x100C;
  const uint32_t count = (wire::kMaxValueSize - 2 * sizeof(uint32_t)) / (2 * sizeof(uint32_t));
  std::vector<uint32_t> words{kVector, count};
  words.reserve(2 + 2 * size_t{count});
  for (uint32_t i = 0; i < count; ++i) words.insert(words.end(), {kDictionary, 0});
  const auto* const bytes = reinterpret_cast<const uint8_t*>(words.data());
  return {bytes, bytes + words.size() * sizeof(uint32_t)};
}

// A raw Write of `value` by a peer of its own, sent in two pieces so that it is never copied.
Fault WriteByHand(uint16_t port, const char16_t* url, std::span<const uint8_t> value) {
  asio::io_context context;
  asio::ip::tcp::socket socket(context);
  socket.connect({asio::ip::address_v4::loopback(), port});
  WirePeer peer(std::move(socket));
  peer.send(wire::Hello());
  peer.send(wire::Open{1, true, false, 0, vel::WideString(url)});

  const wire::Write head{1, {}};
  std::vector<uint8_t> headBytes(wire::EncodedSize(head));
  wire::Encode(head, headBytes, static_cast<uint32_t>(value.size()));
  EXPECT_TRUE(peer.sendBytes(headBytes) && peer.sendBytes(value));
  for (;;) {
    const std::optional<wire::EngineMessage> message = peer.fromEngine();
    if (!message) throw std::runtime_error("no outcome came");
    if (const auto* done = std::get_if<wire::WritesDone>(&*message)) return done->fault;
  }
}

using HugeValue = SystemTest;

// The engine once decoded such a value on its only thread, for seconds, while its other clients
// took it for lost.
TEST_F(HugeValue, OfAnyShapeHoldsUpNoOtherClient) {
  Recorder recorder;
  const std::string other = newVariable("other");
  const Connection subscriber = Subscriber(other, &recorder);
  const Connection writer = Writer(other);

  std::vector<uint8_t> dictionaries = EmptyDictionaries();
  EXPECT_FALSE(wire::HoldsValue(dictionaries));
  EXPECT_EQ(WriteByHand(engine_.port(), uR"(\\.\plant\level)", dictionaries), Fault::InvalidValue);
  dictionaries = {};

  Write(writer, 1);
  EXPECT_EQ(recorder.nextNumber(), 1);
  EXPECT_EQ(recorder.statuses.size(), 0U);
}

TEST_F(HugeValue, OfTheLargestSizeIsPassedOnWhole) {
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  const Connection writer = Writer(kLevel);
  Write(writer, 1);
  EXPECT_EQ(recorder.nextNumber(), 1);

  const uint32_t length = wire::kMaxValueSize - 2 * sizeof(uint32_t);
  std::vector<uint8_t> raw(wire::kMaxValueSize);
  const uint32_t words[] = {0x1009, length};
  std::memcpy(raw.data(), words, sizeof words);
  raw[sizeof words] = 0x5A;
  raw.back() = 0xA5;
  EXPECT_EQ(WriteByHand(engine_.port(), uR"(\\.\plant\level)", raw), Fault::None);
  raw = {};

  EXPECT_EQ(recorder.nextQuality(), QRBQualityGood);
  Write(writer, 2);
  EXPECT_EQ(recorder.nextNumber(), 2);
  EXPECT_EQ(recorder.statuses.size(), 0U);
}

}  // namespace
}  // namespace kq::test
