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
  DataTypes() : writer_(Writer(kLevel)), subscriber_(Subscriber(kLevel, &recorder_)) {}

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
  expectScalarPasses<float, double>(QRBTypeSingle, 0.1F, 0.1F);
  expectScalarPasses<double>(QRBTypeDouble, 0.1, 0.1);
}

std::string TextOf(QRBData data) {
  char* text = nullptr;
  Must(QRBGetScalarDataValue(data, QRBTypeString, &text));
  std::string copy(text);
  QRBFreeMemory(text);
  return copy;
}

TEST_F(DataTypes, StringsArriveWhole) {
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
    return QRBCreateArrayDataValue(out, QRBTypeInt32, numbers.data(), shape.size(), shape.data());
  }));
  QRBDataType type = QRBTypeEmpty;
  uint32_t dimensions = 0;
  Must(QRBGetDataType(received.get(), &type, &dimensions));
  EXPECT_EQ(type, QRBTypeInt32);
  ASSERT_EQ(dimensions, 2U);
  std::array<uint64_t, 2> sizes{};
  Must(QRBGetArrayDataDimensions(received.get(), sizes.size(), sizes.data()));
  EXPECT_EQ(sizes, shape);
  std::array<int32_t, 6> elements{};
  Must(QRBGetArrayDataValue(received.get(), QRBTypeInt32, elements.data(), elements.size()));
  EXPECT_EQ(elements, numbers);

  const std::array<const char*, 2> texts{"in", "out"};
  const uint64_t count = texts.size();
  received = passOn(Make<Data>([&](QRBData* out) {
    return QRBCreateArrayDataValue(out, QRBTypeString, texts.data(), 1, &count);
  }));
  std::array<char*, 2> copies{};
  Must(QRBGetArrayDataValue(received.get(), QRBTypeString, copies.data(), copies.size()));
  EXPECT_STREQ(copies[0], "in");
  EXPECT_STREQ(copies[1], "out");
  for (char* copy : copies) QRBFreeMemory(copy);
}

TEST_F(DataTypes, AStructKeepsItsFieldsInOrder) {
  const std::array fields{
      Make<Data>([](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeInt64, -5LL); }),
      Make<Data>([](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeString, "kg"); }),
  };
  const std::array<QRBData, 2> handles{fields[0].get(), fields[1].get()};
  const Data received = passOn(Make<Data>(
      [&](QRBData* out) { return QRBCreateStructDataValue(out, handles.data(), handles.size()); }));
  uint16_t count = 0;
  Must(QRBGetNumberOfStructFields(received.get(), &count));
  ASSERT_EQ(count, 2);
  std::array<QRBData, 2> got{};
  Must(QRBGetStructFields(received.get(), got.data(), got.size()));
  const Data first(got[0]);
  const Data second(got[1]);
  int64_t number = 0;
  Must(QRBGetScalarDataValue(first.get(), QRBTypeInt64, &number));
  EXPECT_EQ(number, -5);
  EXPECT_EQ(TextOf(second.get()), "kg");
}

TEST_F(DataTypes, AWaveformKeepsItsSamplesTimeStepAndAttributes) {
  const std::vector<double> samples{0.5, -1.5, 2.5, 1e300};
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
  std::vector<double> got(samples.size() + 1);
  QRBAbsTime time{};
  double dt = 0;
  QRBData attributes = nullptr;
  Must(QRBGetWaveformDataValue(received.get(), QRBTypeDouble, got.size(), got.data(), &time, &dt,
                               &attributes));
  const Data ownedAttributes(attributes);
  got.pop_back();
  EXPECT_EQ(got, samples);
  EXPECT_EQ(time.fraction, t0.fraction);
  EXPECT_EQ(time.seconds, t0.seconds);
  EXPECT_EQ(dt, 0.001);
  EXPECT_EQ(TextOf(attributes), "mm/s");
}

TEST_F(DataTypes, AttributesTravelWithTheValue) {
  Data data = Make<Data>([](QRBData* out) {
    return QRBCreateScalarDataValue(out, QRBTypeInt64, static_cast<int64_t>(12));
  });
  Must(QRBSetDataAttribute(data.get(), "unit", Number(1.5).get()));
  const Data received = passOn(data);
  QRBData attribute = nullptr;
  Must(QRBGetDataAttribute(received.get(), "unit", &attribute));
  EXPECT_EQ(NumberOf(Data(attribute).get()), 1.5);
}

}  // namespace
}  // namespace kq::test
