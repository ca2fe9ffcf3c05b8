/*
 * Checks values that hold one waveform or a list of them: samples, timing and attributes must read
 * back together, and a failed call must leave neither handles nor a changed value. The fixture
 * keeps one group of arrays to set three waveforms from and another to read them into. Tests alter
 * single entries of these arrays before they call set or get, so each failure comes from a known
 * entry. Attribute handles from successful direct reads are passed to keep.
 */
#include <array>

#include "client/data/DataTest.h"

namespace kq::test {
namespace {

constexpr uint64_t kBeyond32Bits = uint64_t{1} << 32;

// Three waveforms of 3, 0 and 2 samples, and room to read them.
class Waveforms : public DataTest {
 protected:
  static constexpr int8_t kSamples[] = {1, 2, -3};
  // The fraction comes first, then the seconds: {1, 2} reads back as " at 2+1".
  static constexpr QRBAbsTime kT0s[] = {{1, 2}, {3, 4}, {5, 6}};
  static constexpr double kDts[] = {0.25, 0.5, 1};

  QRBError set(QRBData data, QRBDataType type = QRBTypeInt8, const QRBData* attributes = nullptr) {
    return QRBSetWaveformsDataValue(data, 3, type, counts, sources, kT0s, kDts, attributes);
  }

  QRBError get(QRBData data, uint64_t count = 3, QRBDataType type = QRBTypeInt8) {
    // Refilled before each read, so that a handle from an earlier one can't pass for a result of
    // this one.
    handles.fill(Untouched<QRBData>());
    return QRBGetWaveformsDataValues(data, count, type, capacities, buffers, t0s, dts,
                                     handles.data());
  }

  uint64_t counts[3] = {3, 0, 2};
  // The waveform without samples has no source, and the third starts at the second sample, so it
  // holds 2 and -3.
  const void* sources[3] = {kSamples, nullptr, kSamples + 1};

  std::array<int8_t, 6> room{};
  // The first capacity is one short of its 3 samples, and the last is far more than the room left
  // for it, so only the count of samples may limit what is written there.
  uint64_t capacities[3] = {2, 0, UINT32_MAX};
  void* buffers[3] = {room.data(), nullptr, &room[3]};
  QRBAbsTime t0s[3] = {};
  double dts[3] = {};
  std::array<QRBData, 3> handles{};
};

TEST_F(Waveforms, OneReadsBackWithItsTimingAndAttributes) {
  QRBData attributes = scalar(QRBTypeString, "V");
  ASSERT_EQ(QRBSetDataAttribute(attributes, "gain", scalar(QRBTypeInt8, 2)), QRBSuccess);
  QRBData data = waveform({1.5, -2}, attributes);
  EXPECT_EQ(DataText(data),
            R"(Waveform Double {1.5, -2} at -5+7 by 0.5 with (String "V" @gain=(Int8 2)))");

  // Replaces the whole waveform, attributes included: with null given, the old ones must not show
  // through.
  EXPECT_EQ(QRBSetWaveformDataValue(data, QRBTypeUInt8, 0, nullptr, kT0s, 2, nullptr), QRBSuccess);
  EXPECT_EQ(DataText(data), "Waveform UInt8 {} at 2+1 by 2 with (error -6354)");
  EXPECT_EQ(QRBGetDataType(data, std::array<QRBDataType, 1>().data(), nullptr),
            QRBErrorInvalidDataType);
}

TEST_F(Waveforms, OneGivesAsManySamplesAsFit) {
  using Samples = std::array<double, 3>;
  // The capacity is only an upper limit. With 0 the buffer may be null and the timing is still
  // given; with more than there is, the third sample stays 0.
  const std::pair<uint64_t, Samples> cases[] = {{0, {}}, {1, {1}}, {UINT32_MAX, {1, 2}}};
  for (const auto& [capacity, expected] : cases) {
    Samples samples{};
    ASSERT_EQ(
        QRBGetWaveformDataValue(waveform({1, 2}), QRBTypeDouble, capacity,
                                capacity != 0 ? samples.data() : nullptr, t0s, dts, handles.data()),
        QRBSuccess);
    keep(handles[0]);
    EXPECT_EQ(samples, expected);
    EXPECT_EQ(TimingText(t0s[0], dts[0]), " at -5+7 by 0.5");
  }
}

TEST_F(Waveforms, OneIsRefusedInAnyOtherTypeOrKind) {
  const auto read = [&](QRBData data, QRBDataType type, uint64_t capacity) {
    return QRBGetWaveformDataValue(data, type, capacity, room.data(), t0s, dts, handles.data());
  };
  QRBData several = empty();
  // A list of waveforms can't be read as a single one, even in its own sample type.
  ASSERT_EQ(set(several), QRBSuccess);
  EXPECT_EQ(read(waveform({1}), QRBTypeSingle, 1), QRBErrorInvalidDataType);
  EXPECT_EQ(read(several, QRBTypeInt8, 1), QRBErrorInvalidDataType);
  EXPECT_EQ(read(scalar(QRBTypeInt8, 1), QRBTypeInt8, 1), QRBErrorInvalidDataType);
  EXPECT_EQ(read(empty(), QRBTypeInt8, 1), QRBErrorDataEmpty);
  // These two show the order of the checks: the type comes before the capacity, and the capacity
  // before whether there is a value at all.
  EXPECT_EQ(read(empty(), QRBTypeInt8, kBeyond32Bits), QRBErrorInvalidArraySize);
  EXPECT_EQ(read(empty(), QRBTypeBool, kBeyond32Bits), QRBErrorInvalidDataType);
  EXPECT_EQ(handles[0], nullptr);
}

TEST_F(Waveforms, SeveralReadBackEachWithItsOwn) {
  const QRBData attributes[] = {scalar(QRBTypeBool, 1), nullptr, scalar(QRBTypeString, "x")};
  QRBData data =
      make(QRBCreateWaveformsDataValue, 3, QRBTypeInt8, counts, sources, kT0s, kDts, attributes);
  EXPECT_EQ(DataText(data),
            "Waveforms {Int8 {1, 2, -3} at 2+1 by 0.25 with (Bool 1), "
            "Int8 {} at 4+3 by 0.5 with (error -6354), "
            "Int8 {2, -3} at 6+5 by 1 with (String \"x\")}");

  ASSERT_EQ(get(data), QRBSuccess);
  for (QRBData handle : handles) keep(handle);
  // The zeros are places nobody may write: the first waveform is cut to 2 samples, and the third
  // fills 2 of its 3 places.
  EXPECT_EQ(room, (std::array<int8_t, 6>{1, 2, 0, 2, -3, 0}));

  // A list of no waveforms needs no arrays, and is still a list rather than an empty value.
  EXPECT_EQ(QRBSetWaveformsDataValue(data, 0, QRBTypeSingle, {}, {}, {}, {}, {}), QRBSuccess);
  EXPECT_EQ(DataText(data), "Waveforms {}");
}

TEST_F(Waveforms, ACapacityOfMoreBytesThanAnyValueHasIsNoError) {
  const double sample = 1.5;
  double copy = 0;
  counts[0] = 1;
  sources[0] = &sample;
  // At 8 bytes a sample this is 2^32 bytes. That many can't be stored, but as a capacity it merely
  // exceeds the one sample there is.
  capacities[0] = uint64_t{1} << 29;
  buffers[0] = &copy;
  ASSERT_EQ(
      get(make(QRBCreateWaveformsDataValue, 1, QRBTypeDouble, counts, sources, kT0s, kDts, nullptr),
          1, QRBTypeDouble),
      QRBSuccess);
  keep(handles[0]);
  EXPECT_EQ(copy, sample);
}

TEST_F(Waveforms, AFailedReadOfSeveralLeavesNoHandles) {
  QRBData data = empty();
  const auto expectFailure = [&](QRBError result, QRBError expected) {
    EXPECT_EQ(result, expected);
    EXPECT_EQ(handles[0], nullptr);
    EXPECT_EQ(handles[1], nullptr);
  };
  expectFailure(get(data), QRBErrorDataEmpty);
  expectFailure(get(waveform({1}), 3, QRBTypeDouble), QRBErrorInvalidDataType);
  ASSERT_EQ(set(data), QRBSuccess);
  expectFailure(get(data, 3, QRBTypeUInt8), QRBErrorInvalidDataType);
  // The number of waveforms must match the 3 that are there; unlike a capacity for samples, it is
  // no upper limit.
  expectFailure(get(data, 2), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBGetWaveformsDataCounts(data, 2, counts), QRBErrorInvalidArgument);
  // Refused even though this waveform has no samples to write.
  capacities[1] = 1;  // Its buffer is null.
  expectFailure(get(data), QRBErrorInvalidArgument);
  // The null buffer is still in place, so the oversized capacity is reported ahead of it.
  capacities[0] = kBeyond32Bits;
  expectFailure(get(data), QRBErrorInvalidArraySize);
}

TEST_F(Waveforms, AFailedSetLeavesTheValue) {
  QRBData data = scalar(QRBTypeInt8, 1);
  const auto setOne = [&](QRBDataType type, uint64_t count, QRBData attributes) {
    return QRBSetWaveformDataValue(data, type, count, kSamples, kT0s, 1, attributes);
  };
  // Samples must be numbers, so these types are refused, Bool among them.
  for (const QRBDataType type : {QRBTypeEmpty, QRBTypeBool, QRBTypeString, QRBTypeStruct}) {
    EXPECT_EQ(setOne(type, 1, nullptr), QRBErrorInvalidDataType);
    EXPECT_EQ(set(data, type), QRBErrorInvalidDataType);
  }
  const std::pair<QRBData, QRBError> badAttributes[] = {
      {empty(), QRBErrorDataEmpty}, {Untouched<QRBData>(), QRBErrorInvalidDataHandle}};
  for (const auto& [bad, error] : badAttributes) {
    EXPECT_EQ(setOne(QRBTypeInt8, 1, bad), error);
    // One bad handle in the last place is enough to refuse the whole list.
    EXPECT_EQ(set(data, QRBTypeInt8, std::array<QRBData, 3>{data, nullptr, bad}.data()), error);
  }
  EXPECT_EQ(setOne(QRBTypeInt8, kBeyond32Bits, nullptr), QRBErrorInvalidArraySize);
  EXPECT_EQ(QRBSetWaveformsDataValue(data, kBeyond32Bits, QRBTypeInt8, counts, sources, kT0s, kDts,
                                     nullptr),
            QRBErrorInvalidArraySize);
  counts[1] = 1;  // Its buffer is null.
  EXPECT_EQ(set(data), QRBErrorInvalidArgument);
  // The missing source from above remains, and the oversized count takes precedence over it.
  counts[0] = kBeyond32Bits;
  EXPECT_EQ(set(data), QRBErrorInvalidArraySize);
  EXPECT_EQ(DataText(data), "Int8 1");
}

}  // namespace
}  // namespace kq::test
