#include "network/wire/ValueFrame.h"
#include "support/HugeValues.h"
#include "system/Fixture.h"

namespace kq::test {
namespace {

using wire::Fault;

using HugeValue = SystemTest;

// The engine once decoded such a value on its only thread, for seconds, while its other clients
// took it for lost.
TEST_F(HugeValue, OfAnyShapeHoldsUpNoOtherClient) {
  Recorder recorder;
  const std::string other = newVariable("other");
  const Connection subscriber = Subscriber(other, &recorder);
  const Connection writer = Writer(other);

  std::vector<uint8_t> dictionaries = HugeEmptyDictionaries();
  EXPECT_FALSE(wire::HoldsValue(dictionaries));
  EXPECT_EQ(WriteByHand(engine_.port(), uR"(\\.\plant\level)", dictionaries), Fault::InvalidValue);
  dictionaries = {};

  Write(writer, 1);
  EXPECT_EQ(recorder.nextNumber(), 1);
  EXPECT_EQ(recorder.statuses.size(), 0U);
}

// As over a slow link: the engine takes what has come, and serves the others meanwhile.
TEST_F(HugeValue, ThatComesOnlyInPartHoldsUpNoOtherClient) {
  Recorder recorder;
  const std::string other = newVariable("other");
  const Connection subscriber = Subscriber(other, &recorder);
  const Connection writer = Writer(other);

  const std::vector<uint8_t> raw = HugeRawBytes();
  const size_t half = raw.size() / 2;
  HandWriter slow(engine_.port(), uR"(\\.\plant\level)");
  slow.begin(raw, half);
  Write(writer, 1);
  EXPECT_EQ(recorder.nextNumber(), 1);

  EXPECT_EQ(slow.finish(std::span(raw).subspan(half)), Fault::None);
  Write(writer, 2);
  EXPECT_EQ(recorder.nextNumber(), 2);
  EXPECT_EQ(recorder.statuses.size(), 0U);
}

TEST_F(HugeValue, OfTheLargestSizeIsPassedOnWhole) {
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  const Connection writer = Writer(kLevel);
  Write(writer, 1);
  EXPECT_EQ(recorder.nextNumber(), 1);

  std::vector<uint8_t> raw = HugeRawBytes();
  raw[huge::kHeadBytes] = 0x5A;
  raw.back() = 0xA5;
  EXPECT_EQ(WriteByHand(engine_.port(), uR"(\\.\plant\level)", raw), Fault::None);
  raw = {};

  EXPECT_EQ(recorder.nextQuality(), QRBQualityGood);
  Write(writer, 2);
  EXPECT_EQ(recorder.nextNumber(), 2);
  EXPECT_EQ(recorder.statuses.size(), 0U);
}

// A peer that was never idle kept the storage of the largest value that it had sent for as long as
// it stayed, though the value itself had long been replaced.
TEST_F(HugeValue, ItsStorageIsGivenBackWhileItsWriterStaysBusy) {
  constexpr uint64_t kSlack = wire::kMaxValueSize / 2;
  const std::optional<uint64_t> before = ResidentBytes(engine_.process().id());
  if (!before) GTEST_SKIP() << "the system doesn't tell a process's memory";

  HandWriter writer(engine_.port(), uR"(\\.\plant\level)");
  ASSERT_EQ(writer.write(HugeRawBytes()), Fault::None);
  // Each small write replaces the huge value and is answered, so the peer is never idle.
  double value = 0;
  EXPECT_TRUE(WaitUntil([&] {
    return writer.write(VarData(++value)) == Fault::None &&
           ResidentBytes(engine_.process().id()).value_or(UINT64_MAX) < *before + kSlack;
  }));
}

}  // namespace
}  // namespace kq::test
