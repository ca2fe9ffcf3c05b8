#include <initializer_list>
#include <tuple>
#include <type_traits>

#include "client/Library.h"
#include "client/data/DataTest.h"

namespace kq::test {
namespace {

// Calls the export with good arguments, each time with one of `required` null or 0.
template <class... Parameters>
void ExpectRequired(std::initializer_list<size_t> required, QRBError (*call)(Parameters...),
                    std::type_identity_t<Parameters>... good) {
  for (const size_t missing : required) {
    std::tuple arguments(good...);
    size_t position = 0;
    const auto clearMissing = [&](auto& argument) {
      if (position++ == missing) argument = {};
    };
    std::apply([&](auto&... each) { (clearMissing(each), ...); }, arguments);
    EXPECT_EQ(std::apply(call, arguments), QRBErrorInvalidArgument) << "argument " << missing;
  }
}

// The same for an export that is given a bad handle, which it notices only after its arguments.
template <class... Parameters>
void ExpectChecks(std::initializer_list<size_t> required, QRBError (*call)(QRBData, Parameters...),
                  std::type_identity_t<Parameters>... good) {
  QRBData disposed = nullptr;
  ASSERT_EQ(QRBCreateScalarDataValue(&disposed, QRBTypeEmpty), QRBSuccess);
  ASSERT_EQ(QRBDisposeData(disposed), QRBSuccess);
  for (QRBData bad : {QRBData{}, Untouched<QRBData>(), disposed})
    EXPECT_EQ(call(bad, good...), QRBErrorInvalidDataHandle);
  ExpectRequired(required, call, disposed, good...);
}

#define TRACED(check)     \
  {                       \
    SCOPED_TRACE(#check); \
    check;                \
  }

class DataArguments : public DataTest {
 protected:
  uint16_t u16 = 1;
  uint32_t u32 = 1;
  uint64_t u64 = 1;
  double f64 = 1;
  void* buffer = &f64;
  char* text = nullptr;
  QRBAbsTime t0{};
  QRBData data = empty();
  QRBData out = nullptr;
};

TEST_F(DataArguments, MissingOnesAreRefusedAndThenBadHandles) {
  constexpr QRBDataType kType = QRBTypeDouble;
  TRACED(ExpectChecks({}, QRBDisposeData))
  TRACED(ExpectChecks({}, QRBGetDataType, &u32, &u32))
  TRACED(ExpectChecks({2}, QRBGetScalarDataValue, kType, buffer))
  TRACED(ExpectChecks({2, 4}, QRBSetArrayDataValue, kType, buffer, 1, &u64))
  TRACED(ExpectChecks({2}, QRBGetArrayDataDimensions, 1, &u64))
  TRACED(ExpectChecks({2, 3}, QRBGetArrayDataValue, kType, buffer, 1))
  TRACED(ExpectChecks({1, 2}, QRBSetStructDataValue, &data, 1))
  TRACED(ExpectChecks({1}, QRBGetNumberOfStructFields, &u16))
  TRACED(ExpectChecks({1, 2}, QRBGetStructFields, &out, 1))
  TRACED(ExpectChecks({1}, QRBGetDataWaveformState, &u32))
  TRACED(ExpectChecks({3, 4}, QRBSetWaveformDataValue, kType, 1, buffer, &t0, 1, data))
  TRACED(ExpectChecks({1, 2}, QRBGetWaveformDataInfo, &u32, &u64))
  TRACED(ExpectChecks({3, 4, 5, 6}, QRBGetWaveformDataValue, kType, 1, buffer, &t0, &f64, &out))
  TRACED(ExpectChecks({3, 4, 5, 6}, QRBSetWaveformsDataValue, 1, kType, &u64, &buffer, &t0, &f64,
                      &data))
  TRACED(ExpectChecks({1, 2}, QRBGetWaveformsDataInfo, &u64, &u32))
  TRACED(ExpectChecks({1, 2}, QRBGetWaveformsDataCounts, 1, &u64))
  TRACED(ExpectChecks({1, 3, 4, 5, 6, 7}, QRBGetWaveformsDataValues, 1, kType, &u64, &buffer, &t0,
                      &f64, &out))
  TRACED(ExpectChecks({1}, QRBSetDataAttribute, "a", data))
  TRACED(ExpectChecks({1, 2}, QRBGetDataAttribute, "a", &out))
  TRACED(ExpectChecks({1, 2}, QRBCheckDataAttribute, "a", &u32))
  TRACED(ExpectChecks({1}, QRBDeleteDataAttribute, "a"))
  TRACED(ExpectChecks({1}, QRBGetNumberOfDataAttributes, &u64))
  TRACED(ExpectChecks({1, 2}, QRBGetDataAttributeNames, &text, 1))
  TRACED(ExpectChecks({1}, QRBGetDataQuality, &u64))
  TRACED(ExpectChecks({1}, QRBGetDataServerError, &u32))
  TRACED(ExpectChecks({1}, QRBGetDataUTCTimestamp, &u64))
  EXPECT_EQ(u32, 0u) << "QRBCheckDataAttribute clears its out";
  EXPECT_EQ(u64, 0u) << "QRBGetNumberOfDataAttributes clears its out";

  TRACED(ExpectRequired({0, 2, 4}, QRBCreateArrayDataValue, &out, kType, buffer, 1, &u64))
  TRACED(ExpectRequired({0, 1, 2}, QRBCreateStructDataValue, &out, &data, 1))
  TRACED(
      ExpectRequired({0, 3, 4}, QRBCreateWaveformDataValue, &out, kType, 1, buffer, &t0, 1, data))
  TRACED(ExpectRequired({0, 3, 4, 5, 6}, QRBCreateWaveformsDataValue, &out, 1, kType, &u64, &buffer,
                        &t0, &f64, &data))
  TRACED(ExpectRequired({1}, QRBCheckDataQuality, 0, &u32))
  TRACED(ExpectRequired({2}, QRBGetDataQualityDescription, 0, "", &text))
  EXPECT_EQ(QRBCreateScalarDataValue(nullptr, kType, 1.0), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBSetScalarDataValue(nullptr, QRBTypeEmpty), QRBErrorInvalidDataHandle);
}

TEST_F(DataArguments, AnEmptyAttributeNameIsRefusedWithoutStartingTheLibrary) {
  QRBFinish();
  EXPECT_EQ(QRBSetDataAttribute(data, "", data), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBDeleteDataAttribute(data, ""), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBCheckDataAttribute(data, "", &u32), QRBErrorInvalidArgument);
  EXPECT_FALSE(client::IsInitialised());

  EXPECT_EQ(QRBGetDataAttribute(data, "", &out), QRBErrorInvalidArgument);
  EXPECT_TRUE(client::IsInitialised());
  EXPECT_EQ(DataText(data), "Empty") << "data outlives QRBFinish";
}

}  // namespace
}  // namespace kq::test
