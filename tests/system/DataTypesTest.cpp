/*
 * Sends values of each kind through the engine and compares what a subscriber receives with what
 * was written. Each test builds a value with the library, hands it to passOn and takes the result
 * apart with the matching getters. The writer and the subscriber are shared within a test, so each
 * value written has to be taken before the next. Handles and texts that the getters return belong
 * to the test, which wraps them in Data or frees them.
 */
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "system/Fixture.h"

namespace kq::test {
namespace {

// Every kind of value crosses the engine unchanged: written by one connection, it reaches a
// subscriber with its type, its dimensions and every element.
class DataTypes : public SystemTest {
 protected:
  // Members are built in the order of their declaration, whatever the order here. `recorder_` has
  // to stay first: it then exists before the subscriber that calls it and is destroyed after it.
  DataTypes() : writer_(Writer(kLevel)), subscriber_(Subscriber(kLevel, &recorder_)) {}

  // Pairs one write with one received value. An event left in the queue would shift all later
  // results by one.
  Data passOn(const Data& data) {
    Must(QRBWrite(writer_.get(), data.get(), kPatience));
    return recorder_.values.next();
  }

  // `Argument` is the type that the value takes in a variable argument list.
  template <class Value, class Argument = Value>
  void expectScalarPasses(QRBDataType type, Argument argument, Value expected) {
    const Data received = passOn(
        Make<Data>([&](QRBData* out) { return QRBCreateScalarDataValue(out, type, argument); }));
    QRBDataType receivedType = QRBTypeEmpty;
    // Starts at 1, as the type starts at empty, so that the expected 0 can only come from the
    // call.
    uint32_t dimensions = 1;
    Must(QRBGetDataType(received.get(), &receivedType, &dimensions));
    EXPECT_EQ(receivedType, type);
    EXPECT_EQ(dimensions, 0U);
    Value value{};
    Must(QRBGetScalarDataValue(received.get(), type, &value));
    EXPECT_EQ(value, expected) << "type " << type;
  }

  Recorder recorder_;
  Connection writer_;
  Connection subscriber_;
};

TEST_F(DataTypes, ScalarsOfEveryTypeKeepTheirTypeAndExtremes) {
  // C passes small integers in a variable argument list as int, hence the second template
  // argument: -128 goes in as an int and comes back as an int8_t.
  expectScalarPasses<int8_t, int>(QRBTypeInt8, -128, -128);
  expectScalarPasses<int16_t, int>(QRBTypeInt16, -32768, -32768);
  expectScalarPasses<int32_t>(QRBTypeInt32, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::min());
  expectScalarPasses<int64_t>(QRBTypeInt64, std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::min());
  expectScalarPasses<uint8_t, int>(QRBTypeUInt8, 255, 255);
  expectScalarPasses<uint16_t, int>(QRBTypeUInt16, 65535, 65535);
  expectScalarPasses<uint32_t>(QRBTypeUInt32, std::numeric_limits<uint32_t>::max(),
                               std::numeric_limits<uint32_t>::max());
  expectScalarPasses<uint64_t>(QRBTypeUInt64, std::numeric_limits<uint64_t>::max(),
                               std::numeric_limits<uint64_t>::max());
  expectScalarPasses<uint8_t, int>(QRBTypeBool, 1, 1);
  // A float travels through the argument list as a double. The widening is exact, so narrowing it
  // again gives the same 0.1F.
  expectScalarPasses<float, double>(QRBTypeSingle, 0.1F, 0.1F);
  expectScalarPasses<double>(QRBTypeDouble, 0.1, 0.1);
}

// Reads the text without taking over `data`. The library allocates the text for the caller, so it
// is copied and then freed.
std::string TextOf(QRBData data) {
  char* text = nullptr;
  Must(QRBGetScalarDataValue(data, QRBTypeString, &text));
  std::string copy(text);
  QRBFreeMemory(text);
  return copy;
}

TEST_F(DataTypes, StringsArriveWhole) {
  // An empty text, an ordinary one, and one too long for any small fixed buffer.
  for (const std::string& text :
       {std::string(), std::string("tank 1: 3.5 m"), std::string(100000, 'x')}) {
    const Data received = passOn(Make<Data>(
        [&](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeString, text.c_str()); }));
    EXPECT_EQ(TextOf(received.get()), text);
  }
}

TEST_F(DataTypes, ArraysKeepTheirShapeAndElements) {
  const std::array<int32_t, 6> numbers{1, -2, 3, -4, 5, std::numeric_limits<int32_t>::max()};
  const std::array<uint64_t, 2> shape{2, 3};
  Data received = passOn(Make<Data>([&](QRBData* out) {
    // The shape gives the number of elements: 2 times 3 makes the six in `numbers`, so the two
    // have to be changed together.
    return QRBCreateArrayDataValue(out, QRBTypeInt32, numbers.data(), shape.size(), shape.data());
  }));
  QRBDataType type = QRBTypeEmpty;
  uint32_t dimensions = 0;
  Must(QRBGetDataType(received.get(), &type, &dimensions));
  EXPECT_EQ(type, QRBTypeInt32);
  // The arrays below have room for two dimensions, so the test can't go on with another number.
  ASSERT_EQ(dimensions, 2U);
  std::array<uint64_t, 2> sizes{};
  Must(QRBGetArrayDataDimensions(received.get(), sizes.size(), sizes.data()));
  EXPECT_EQ(sizes, shape);
  std::array<int32_t, 6> elements{};
  // Counts elements, not bytes.
  Must(QRBGetArrayDataValue(received.get(), QRBTypeInt32, elements.data(), elements.size()));
  EXPECT_EQ(elements, numbers);

  const std::array<const char*, 2> texts{"in", "out"};
  const uint64_t count = texts.size();
  received = passOn(Make<Data>([&](QRBData* out) {
    // With a single dimension, the address of `count` serves as the whole shape.
    return QRBCreateArrayDataValue(out, QRBTypeString, texts.data(), 1, &count);
  }));
  std::array<char*, 2> copies{};
  Must(QRBGetArrayDataValue(received.get(), QRBTypeString, copies.data(), copies.size()));
  EXPECT_STREQ(copies[0], "in");
  EXPECT_STREQ(copies[1], "out");
  // Each text is a separate allocation, and the array itself is the test's own.
  for (char* copy : copies) QRBFreeMemory(copy);
}

TEST_F(DataTypes, ArraysOfEveryNumericTypeKeepEveryByte) {
  struct Case {
    QRBDataType type;
    size_t elementSize;
  };
  const std::vector<Case> cases{{QRBTypeInt8, 1},   {QRBTypeInt16, 2},  {QRBTypeInt32, 4},
                                {QRBTypeInt64, 8},  {QRBTypeUInt8, 1},  {QRBTypeUInt16, 2},
                                {QRBTypeUInt32, 4}, {QRBTypeUInt64, 8}, {QRBTypeBool, 1}};
  constexpr uint64_t kCount = 5;
  for (const auto& [type, elementSize] : cases) {
    // The highest and lowest bytes, and some between.
    std::vector<uint8_t> bytes(kCount * elementSize);
    // Starts at 128 and goes on with 189, 250 and, after wrapping round at 256, 55. Neighbouring
    // bytes differ, so swapped or dropped bytes show up. The booleans get these bytes too and have
    // to keep them.
    for (size_t index = 0; index < bytes.size(); ++index)
      bytes[index] = static_cast<uint8_t>(index * 61 + 0x80);
    // `type = type` makes a copy for the lambda, as some compilers don't let it capture a
    // structured binding by reference.
    const Data received = passOn(Make<Data>([&, type = type](QRBData* out) {
      return QRBCreateArrayDataValue(out, type, bytes.data(), 1, &kCount);
    }));
    std::vector<uint8_t> got(bytes.size());
    // The buffer is measured in bytes but the call takes elements: five of them, whose size
    // follows from `type`.
    Must(QRBGetArrayDataValue(received.get(), type, got.data(), kCount));
    EXPECT_EQ(got, bytes) << "type " << type;
  }

  // A negative zero, a number too small for a normal float and one close to the largest: the
  // values that a conversion on the way would most easily change.
  const std::array<float, 3> singles{-0.0F, 1e-38F, 3.4e38F};
  const uint64_t count = singles.size();
  const Data received = passOn(Make<Data>([&](QRBData* out) {
    return QRBCreateArrayDataValue(out, QRBTypeSingle, singles.data(), 1, &count);
  }));
  std::array<float, 3> got{};
  Must(QRBGetArrayDataValue(received.get(), QRBTypeSingle, got.data(), got.size()));
  // Byte for byte, since -0 equals 0.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  EXPECT_EQ(std::memcmp(got.data(), singles.data(), sizeof singles), 0);
}

TEST_F(DataTypes, AStructKeepsItsFieldsInOrder) {
  const std::array fields{
      Make<Data>([](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeInt64, -5LL); }),
      Make<Data>([](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeString, "kg"); }),
  };
  // These handles are only borrowed; `fields` owns them and has to outlive the call that builds
  // the struct.
  const std::array<QRBData, 2> handles{fields[0].get(), fields[1].get()};
  const Data received = passOn(Make<Data>(
      [&](QRBData* out) { return QRBCreateStructDataValue(out, handles.data(), handles.size()); }));
  uint16_t count = 0;
  Must(QRBGetNumberOfStructFields(received.get(), &count));
  ASSERT_EQ(count, 2);
  std::array<QRBData, 2> got{};
  Must(QRBGetStructFields(received.get(), got.data(), got.size()));
  // The fields come back as handles of the caller's own, so each gets an owner before anything is
  // checked.
  const Data first(got[0]);
  const Data second(got[1]);
  int64_t number = 0;
  Must(QRBGetScalarDataValue(first.get(), QRBTypeInt64, &number));
  EXPECT_EQ(number, -5);
  EXPECT_EQ(TextOf(second.get()), "kg");
}

TEST_F(DataTypes, AWaveformKeepsItsSamplesTimeStepAndAttributes) {
  // 1e300 is far beyond the range of a float, so a detour through single precision would show.
  const std::vector<double> samples{0.5, -1.5, 2.5, 1e300};
  // The seconds exceed 2147483647, the most a signed 32-bit number holds, and the fraction has its
  // top bit set, so a narrowing or a wrong sign would change them.
  const QRBAbsTime t0{1ULL << 63, 3'800'000'000LL};
  const Data unit =
      Make<Data>([](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeString, "mm/s"); });
  const Data received = passOn(Make<Data>([&](QRBData* out) {
    return QRBCreateWaveformDataValue(out, QRBTypeDouble, samples.size(), samples.data(), &t0,
                                      0.001, unit.get());
  }));

  QRBWaveformState state = QRBWaveformNone;
  Must(QRBGetDataWaveformState(received.get(), &state));
  EXPECT_EQ(state, QRBWaveformSingle);
  // One element more than needed, to see that a larger buffer is accepted. The spare one is
  // dropped before the comparison.
  std::vector<double> got(samples.size() + 1);
  QRBAbsTime time{};
  double dt = 0;
  QRBData attributes = nullptr;
  Must(QRBGetWaveformDataValue(received.get(), QRBTypeDouble, got.size(), got.data(), &time, &dt,
                               &attributes));
  // Takes ownership at once; `attributes` remains usable as a plain handle until the end of the
  // test.
  const Data ownedAttributes(attributes);
  got.pop_back();
  EXPECT_EQ(got, samples);
  EXPECT_EQ(time.fraction, t0.fraction);
  EXPECT_EQ(time.seconds, t0.seconds);
  EXPECT_EQ(dt, 0.001);
  EXPECT_EQ(TextOf(attributes), "mm/s");
}

TEST_F(DataTypes, AnArrayOfWaveformsKeepsEachOne) {
  // The second waveform has no samples but still has a start time and a time step, and these have
  // to arrive.
  const std::array<std::vector<int16_t>, 2> samples{std::vector<int16_t>{-32768, 0, 32767},
                                                    std::vector<int16_t>{}};
  const std::array<uint64_t, 2> counts{samples[0].size(), samples[1].size()};
  const std::array<const void*, 2> buffers{samples[0].data(), samples[1].data()};
  const std::array<QRBAbsTime, 2> t0s{QRBAbsTime{0, 100}, QRBAbsTime{1, 200}};
  const std::array<double, 2> dts{0.5, 0.25};
  const Data received = passOn(Make<Data>([&](QRBData* out) {
    return QRBCreateWaveformsDataValue(out, counts.size(), QRBTypeInt16, counts.data(),
                                       buffers.data(), t0s.data(), dts.data(), nullptr);
  }));

  uint64_t count = 0;
  QRBDataType type = QRBTypeEmpty;
  Must(QRBGetWaveformsDataInfo(received.get(), &count, &type));
  // The count goes into the calls below, whose arrays have exactly two places.
  ASSERT_EQ(count, 2U);
  EXPECT_EQ(type, QRBTypeInt16);
  std::array<uint64_t, 2> gotCounts{};
  Must(QRBGetWaveformsDataCounts(received.get(), count, gotCounts.data()));
  EXPECT_EQ(gotCounts, counts);
  std::array<int16_t, 3> first{};
  // The second waveform needs no buffer, as its count in `counts` is 0.
  const std::array<void*, 2> into{first.data(), nullptr};
  std::array<QRBAbsTime, 2> times{};
  std::array<double, 2> steps{};
  std::array<QRBData, 2> attributes{};
  Must(QRBGetWaveformsDataValues(received.get(), count, QRBTypeInt16, counts.data(), into.data(),
                                 times.data(), steps.data(), attributes.data()));
  for (QRBData attribute : attributes) QRBDisposeData(attribute);
  EXPECT_EQ(std::vector<int16_t>(first.begin(), first.end()), samples[0]);
  // Checks the second entry, so the times of the empty waveform have neither been dropped nor
  // replaced by those of the first.
  EXPECT_EQ(times[1].fraction, 1U);
  EXPECT_EQ(times[1].seconds, 200);
  EXPECT_EQ(steps, dts);
}

TEST_F(DataTypes, AttributesTravelWithTheValue) {
  Data data = Make<Data>([](QRBData* out) {
    // The cast makes the argument 64 bits wide, as the type requires in a variable argument list.
    return QRBCreateScalarDataValue(out, QRBTypeInt64, static_cast<int64_t>(12));
  });
  // Set before the write, since the attribute has to travel as part of the value.
  Must(QRBSetDataAttribute(data.get(), "unit", Number(1.5).get()));
  const Data received = passOn(data);
  QRBData attribute = nullptr;
  Must(QRBGetDataAttribute(received.get(), "unit", &attribute));
  EXPECT_EQ(NumberOf(Data(attribute).get()), 1.5);
}

}  // namespace
}  // namespace kq::test
