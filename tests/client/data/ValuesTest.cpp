/*
 * Builds scalars, arrays and structs through the public functions, or takes them as received data,
 * and compares what DataText reads back with the expected text. The other half of the cases are
 * calls that must be refused: they check which error comes back and that the target or the output
 * keeps what it held. The last test lets two threads nest and change the same two handles.
 */
#include <cmath>
#include <cstdarg>
#include <thread>
#include <tuple>

#include "client/data/DataTest.h"
#include "kq/vel/flex/FlexData.h"
#include "support/Bytes.h"

namespace kq::test {
namespace {

using vel::FdTypeCode;
using vel::FlexData;
using Format = VarDataNumberFormat;
using DataValues = DataTest;

// Cut to 32 bits this would be 0, and with 6 added it would be 6, so it shows whether a size is
// checked at its full width.
constexpr uint64_t kBeyond32Bits = uint64_t{1} << 32;
// Also handed over as elements of other types, where the call is refused, there is nothing to
// read, or just the first bytes count.
constexpr int32_t kSix[] = {1, 2, 3, 4, 5, -6};

TEST_F(DataValues, ScalarsReadBackAloneAndAsFields) {
  // Integers keep their low bits: 0x1FB as Int8 is 0xFB, which is -5, and 0x18000 as Int16 is
  // 0x8000, which is -32768. Bool is cut to a byte before it is tested, so 2 gives 1 but 0x100
  // gives 0.
  const std::pair<QRBData, std::string> cases[] = {
      {scalar(QRBTypeInt8, 0x1FB), "Int8 -5"},
      {scalar(QRBTypeInt16, 0x18000), "Int16 -32768"},
      {scalar(QRBTypeInt32, INT32_MIN), "Int32 -2147483648"},
      {scalar(QRBTypeInt64, INT64_MIN + 1), "Int64 -9223372036854775807"},
      {scalar(QRBTypeUInt8, -1), "UInt8 255"},
      {scalar(QRBTypeUInt16, -1), "UInt16 65535"},
      {scalar(QRBTypeUInt32, UINT32_MAX), "UInt32 4294967295"},
      {scalar(QRBTypeUInt64, UINT64_MAX - 1), "UInt64 18446744073709551614"},
      {scalar(QRBTypeBool, 2), "Bool 1"},
      {scalar(QRBTypeBool, 0x100), "Bool 0"},
      {scalar(QRBTypeSingle, 0.1), "Single 0.1"},
      {scalar(QRBTypeDouble, -0.1), "Double -0.1"},
      {scalar(QRBTypeString, "odd"), "String \"odd\""},
      {scalar<const char*>(QRBTypeString, nullptr), "String \"\""},
  };
  for (const auto& [data, text] : cases) {
    EXPECT_EQ(DataText(data), text);
    // Nesting must neither alter the field's text nor, as the next line checks, the handle it came
    // from.
    EXPECT_EQ(DataText(structOf({data})), "Struct {" + text + "}");
    EXPECT_EQ(DataText(data), text) << "after it was a field";
  }
}

// A caller's own variadic functions, which hand their argument lists on to the twins.
QRBError CreateThroughList(QRBData* data, QRBDataType type, ...) {
  va_list arguments;
  va_start(arguments, type);
  const QRBError result = QRBCreateScalarDataValueV(data, type, arguments);
  // The list must be ended before the function returns, so the result is held until then.
  va_end(arguments);
  return result;
}

QRBError SetThroughList(QRBData data, QRBDataType type, ...) {
  va_list arguments;
  va_start(arguments, type);
  const QRBError result = QRBSetScalarDataValueV(data, type, arguments);
  va_end(arguments);
  return result;
}

TEST_F(DataValues, ArgumentListsThatCallersPassOnAreReadByType) {
  // Variadic arguments are promoted: the Int8 arrives as an int and the Single as a double, and
  // each must be fetched from the list in that wider type.
  const std::pair<QRBData, std::string> cases[] = {
      {make(CreateThroughList, QRBTypeInt8, 0x1FB), "Int8 -5"},
      {make(CreateThroughList, QRBTypeInt64, INT64_MIN + 1), "Int64 -9223372036854775807"},
      {make(CreateThroughList, QRBTypeSingle, 0.1), "Single 0.1"},
      {make(CreateThroughList, QRBTypeString, "odd"), "String \"odd\""},
      {make(CreateThroughList, QRBTypeEmpty), "Empty"},
  };
  for (const auto& [data, text] : cases) EXPECT_EQ(DataText(data), text);

  QRBData data = empty();
  ASSERT_EQ(SetThroughList(data, QRBTypeUInt64, UINT64_MAX - 1), QRBSuccess);
  EXPECT_EQ(DataText(data), "UInt64 18446744073709551614");
  EXPECT_EQ(SetThroughList(data, QRBTypeStruct), QRBErrorInvalidDataType);
  // A null handle to set is an invalid handle, while a null place for a new handle, below, is an
  // invalid argument.
  EXPECT_EQ(SetThroughList(nullptr, QRBTypeInt8, 1), QRBErrorInvalidDataHandle);
  EXPECT_EQ(CreateThroughList(nullptr, QRBTypeInt8, 1), QRBErrorInvalidArgument);
}

TEST_F(DataValues, ScalarsAreReadOnlyAsWhatTheyAre) {
  // No conversion takes place, not even from Int8 to the wider Int16. An array of one element is
  // no scalar either, and a waveform is refused although its sample type matches.
  const std::tuple<QRBData, QRBDataType, QRBError> cases[] = {
      {scalar(QRBTypeInt8, 1), QRBTypeInt16, QRBErrorInvalidDataType},
      {scalar(QRBTypeInt8, 1), 14, QRBErrorInvalidDataType},
      {empty(), QRBTypeEmpty, QRBErrorDataEmpty},
      {array(QRBTypeInt32, kSix, {1}), QRBTypeInt32, QRBErrorNotAScalar},
      {structOf({scalar(QRBTypeInt8, 1)}), QRBTypeInt8, QRBErrorNotAScalar},
      {waveform({1}), QRBTypeDouble, QRBErrorInvalidDataType},
  };
  for (const auto& [data, type, error] : cases) {
    // Stays 77 only if the refused read writes nothing.
    uint64_t value = 77;
    EXPECT_EQ(QRBGetScalarDataValue(data, type, &value), error) << DataText(data);
    EXPECT_EQ(value, 77u);
  }
}

TEST_F(DataValues, ReceivedValuesAreReadOrRefused) {
  // Makes a value straight from its serialized bytes, for shapes that the typed constructors used
  // below don't give.
  const auto flex = [](std::string_view hex) {
    FlexData value;
    value.assign(vel::ByteView(FromHex(hex)));
    return VarData(value);
  };
  const uint8_t byte = 1;
  // Numbers are converted to the format they carry: -300.9 is cut to -300, whose low byte is 212,
  // or -44 as Int8. NaN becomes 0 and 1e300 overflows to infinity. An unknown format or a kind
  // without a counterpart reads as an error, not as a guess.
  const std::pair<VarData, std::string> cases[] = {
      {VarData::Bits32(0x80000001), "UInt32 2147483649"},
      {VarData(-300.9, Format::Int8), "Int8 -44"},
      {VarData(-1.0, Format::UInt16), "UInt16 65535"},
      {VarData(NAN, Format::Int32), "Int32 0"},
      {VarData(1e300, Format::Single), "Single inf"},
      {VarData(1.0, Format{9}), "error -6354"},
      {VarData(u"wide"), "error -6354"},
      {VarData::newDictionary(), "error -6354"},
      {VarData(FlexData()), "error -6354"},
      {VarData(FlexData({FdTypeCode::Int8}, {vel::ByteView(&byte, 1)})), "Struct[1]"},
      // Four billion elements of Void.
      {flex("12000000 0008 0100 06000000 0100 FFFFFFFF"), "error -6354"},
      // An array without dimensions.
      {flex("12000000 0008 0000 06000000 0003 01000000"), "error -6334"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(DataText(received(value)), text);

  // A received value that can't be read can't become a field either, and the error differs from
  // the one that reading it gives.
  QRBData field = received(VarData::newDictionary());
  EXPECT_EQ(QRBSetStructDataValue(empty(), &field, 1), QRBErrorUnexpected);
}

TEST_F(DataValues, SettingReplacesTheValueAndNothingElse) {
  const VarData value(1.5);
  QRBData data = received(Present::Value | Present::Quality, &value, QRBQualityStale, 0, nullptr);
  // The attribute belongs to the value: it is missing from the text after the next set, while the
  // quality, checked at the end, stays.
  ASSERT_EQ(QRBSetDataAttribute(data, "unit", scalar(QRBTypeString, "V")), QRBSuccess);

  const uint64_t size = 2;
  EXPECT_EQ(QRBSetArrayDataValue(data, QRBTypeInt32, kSix, 1, &size), QRBSuccess);
  // Setting Empty succeeds but changes nothing, as the text below shows.
  EXPECT_EQ(QRBSetScalarDataValue(data, QRBTypeEmpty), QRBSuccess);
  EXPECT_EQ(QRBSetScalarDataValue(data, QRBTypeStruct), QRBErrorInvalidDataType);
  EXPECT_EQ(DataText(data), "Int32[2] {1, 2}");

  // The handle becomes a field of itself, twice. Both fields must hold the value from before the
  // call, so that no cycle arises.
  const QRBData twice[] = {data, data};
  EXPECT_EQ(QRBSetStructDataValue(data, twice, 2), QRBSuccess);
  EXPECT_EQ(DataText(data), "Struct {Int32[2] {1, 2}, Int32[2] {1, 2}}");
  EXPECT_EQ(QRBSetScalarDataValue(data, QRBTypeInt16, 3), QRBSuccess);
  EXPECT_EQ(DataText(data), "Int16 3");

  QRBQuality quality = 0;
  EXPECT_EQ(QRBGetDataQuality(data, &quality), QRBSuccess);
  EXPECT_EQ(quality, QRBQualityStale);
}

TEST_F(DataValues, ArraysReadBack) {
  // The null entry reads back like the empty one.
  const char* const texts[] = {"odd", nullptr, "", "even"};
  const uint8_t flags[] = {1, 0, 1};
  EXPECT_EQ(DataText(array(QRBTypeInt32, kSix, {2, 3})), "Int32[2][3] {1, 2, 3, 4, 5, -6}");
  EXPECT_EQ(DataText(array(QRBTypeBool, flags, {3})), "Bool[3] {1, 0, 1}");
  EXPECT_EQ(DataText(array(QRBTypeString, texts, {2, 2})),
            R"(String[2][2] {"odd", "", "", "even"})");
  // The last dimension leaves no elements, so the huge ones before it are accepted and kSix, which
  // holds no doubles, is not read.
  EXPECT_EQ(DataText(array(QRBTypeDouble, kSix, {UINT32_MAX, UINT32_MAX, 0})),
            "Double[4294967295][4294967295][0] {}");
}

TEST_F(DataValues, ImpossibleArraysAreRefusedBeforeTheirElementsAreRead) {
  // The type is judged before the sizes, as type 14 with an oversized dimension shows. A dimension
  // beyond 32 bits is refused even beside a 0. The limit also covers bytes: 2^29 doubles of 8
  // bytes make 2^32.
  const std::tuple<QRBDataType, std::vector<uint64_t>, QRBError> cases[] = {
      {QRBTypeEmpty, {1}, QRBErrorInvalidDataType},
      {QRBTypeStruct, {1}, QRBErrorInvalidDataType},
      {14, {kBeyond32Bits}, QRBErrorInvalidDataType},
      {QRBTypeInt8, {0, kBeyond32Bits}, QRBErrorInvalidArraySize},
      {QRBTypeInt8, {1 << 16, 1 << 16}, QRBErrorInvalidArraySize},
      // These wrap to 0 in 64 bits.
      {QRBTypeInt8, {1 << 16, 1 << 16, 1 << 16, 1 << 16}, QRBErrorInvalidArraySize},
      {QRBTypeString, {1u << 31, 1u << 31, 4}, QRBErrorInvalidArraySize},
      {QRBTypeDouble, {1 << 29}, QRBErrorInvalidArraySize},
  };
  QRBData target = scalar(QRBTypeInt8, 1);
  for (const auto& [type, sizes, error] : cases) {
    auto made = Untouched<QRBData>();
    EXPECT_EQ(QRBCreateArrayDataValue(&made, type, kSix, sizes.size(), sizes.data()), error);
    // A failed creation gives out null, while a failed set leaves its target alone, which the last
    // line of the test checks.
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(QRBSetArrayDataValue(target, type, kSix, sizes.size(), sizes.data()), error);
  }
  const uint64_t size = 1;
  // Everything is wrong in these calls, and the dimension count is what gets reported, so it is
  // checked ahead of handle, type and pointers.
  EXPECT_EQ(QRBCreateArrayDataValue(nullptr, 0, nullptr, 0, nullptr),
            QRBErrorInvalidDimensionCount);
  EXPECT_EQ(QRBSetArrayDataValue(nullptr, 0, nullptr, 0, nullptr), QRBErrorInvalidDimensionCount);
  EXPECT_EQ(QRBSetArrayDataValue(target, QRBTypeInt8, kSix, kBeyond32Bits, &size),
            QRBErrorInvalidDimensionCount);
  EXPECT_EQ(DataText(target), "Int8 1");
}

TEST_F(DataValues, ArraysAreReadOnlyInTheirOwnShape) {
  QRBData matrix = array(QRBTypeInt32, kSix, {2, 3});
  // The count must be exactly the 6 elements, neither fewer nor, with 2^32 + 6, a number that only
  // matches in its low 32 bits. An empty value is "not an array" here, but "empty" when its
  // dimensions are asked for below.
  const std::tuple<QRBData, QRBDataType, uint64_t, QRBError> cases[] = {
      {matrix, QRBTypeInt32, 5, QRBErrorInvalidArraySize},
      {matrix, QRBTypeInt32, kBeyond32Bits + 6, QRBErrorInvalidArraySize},
      {matrix, QRBTypeUInt32, 6, QRBErrorInvalidDataType},
      {matrix, QRBTypeEmpty, 6, QRBErrorDataEmpty},
      {empty(), QRBTypeStruct, 6, QRBErrorInvalidDataType},
      {empty(), QRBTypeInt32, 6, QRBErrorNotAnArray},
      {scalar(QRBTypeInt64, int64_t{1}), QRBTypeInt64, 1, QRBErrorNotAnArray},
  };
  uint64_t out[6] = {};
  for (const auto& [data, type, count, error] : cases)
    EXPECT_EQ(QRBGetArrayDataValue(data, type, out, count), error) << type << " x " << count;

  EXPECT_EQ(QRBGetArrayDataDimensions(matrix, 1, out), QRBErrorInvalidDimensionCount);
  EXPECT_EQ(QRBGetArrayDataDimensions(matrix, 3, out), QRBErrorInvalidDimensionCount);
  EXPECT_EQ(QRBGetArrayDataDimensions(empty(), 1, out), QRBErrorDataEmpty);
  EXPECT_EQ(QRBGetArrayDataDimensions(structOf({matrix}), 1, out), QRBErrorNotAnArray);
  // A refused call must not have written the matrix's first dimension, 2.
  EXPECT_EQ(out[0], 0u);
  // Both outputs may be null.
  EXPECT_EQ(QRBGetDataType(matrix, nullptr, nullptr), QRBSuccess);
}

TEST_F(DataValues, StructsNestAndKeepTheAttributesOfTheirFields) {
  QRBData field = scalar(QRBTypeBool, 1);
  ASSERT_EQ(QRBSetDataAttribute(field, "a", scalar(QRBTypeInt8, 2)), QRBSuccess);
  // Type 1 is Int8, so one byte of kSix is read: the low one of its first number on a
  // little-endian processor, which is 1.
  QRBData data = structOf({field, structOf({scalar(QRBTypeString, "x")}), array(1, kSix, {1})});
  ASSERT_EQ(QRBSetDataAttribute(data, "b", scalar(QRBTypeInt8, 3)), QRBSuccess);
  // Changed after it was nested: the struct must still show Bool 1 and the field's attribute,
  // since it holds the field as it was.
  ASSERT_EQ(QRBSetScalarDataValue(field, QRBTypeBool, 0), QRBSuccess);
  EXPECT_EQ(DataText(data),
            R"(Struct {Bool 1 @a=(Int8 2), Struct {String "x"}, Int8[1] {1}} @b=(Int8 3))");
}

TEST_F(DataValues, StructsRefuseWhatIsNoFieldOrNoStruct) {
  QRBData number = scalar(QRBTypeInt8, 1);
  QRBData data = structOf({number, number, number});
  QRBData fields[] = {number, empty()};
  EXPECT_EQ(QRBSetStructDataValue(data, fields, 2), QRBErrorDataEmpty);
  // The null target is reported although the fields are bad as well.
  EXPECT_EQ(QRBSetStructDataValue(nullptr, fields, 2), QRBErrorInvalidDataHandle);
  fields[1] = nullptr;
  EXPECT_EQ(QRBSetStructDataValue(data, fields, 2), QRBErrorInvalidDataHandle);
  EXPECT_EQ(DataText(data), "Struct {Int8 1, Int8 1, Int8 1}");

  // All three fields must be asked for at once. The refused call leaves the array as it was, which
  // the check of its first entry confirms.
  EXPECT_EQ(QRBGetStructFields(data, fields, 2), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBGetStructFields(empty(), fields, 2), QRBErrorDataEmpty);
  EXPECT_EQ(fields[0], number);
  uint16_t count = 0;
  for (QRBData other : {scalar(QRBTypeBool, 1), array(QRBTypeInt8, kSix, {2}), waveform({1})})
    EXPECT_EQ(QRBGetNumberOfStructFields(other, &count), QRBErrorNotAStruct);
}

TEST_F(DataValues, ThreadsMayNestEachOthersHandlesWhileTheyChange) {
  const QRBData pair[] = {scalar(QRBTypeInt8, 1), scalar(QRBTypeInt8, 1)};
  // Each thread reads the other's handle while it writes its own, so the two need the same pair in
  // opposite order. Holding one handle while waiting for the other could block both for good.
  const auto nest = [&](int own) {
    for (int i = 0; i < 2000; ++i) {
      QRBData other = pair[1 - own];
      QRBData field = nullptr;
      ASSERT_EQ(QRBSetDataAttribute(pair[own], "other", other), QRBSuccess);
      ASSERT_EQ(QRBSetScalarDataValue(other, QRBTypeInt8, 1), QRBSuccess);
      ASSERT_EQ(QRBSetStructDataValue(pair[own], &other, 1), QRBSuccess);
      // This may fail, since the other thread can have turned the struct back into a number in the
      // meantime. A field is disposed of only if one was handed out.
      if (QRBGetStructFields(pair[own], &field, 1) == QRBSuccess) QRBDisposeData(field);
      // A plain number drops the struct and the attribute, so that the nesting doesn't grow deeper
      // with every round.
      ASSERT_EQ(QRBSetScalarDataValue(pair[own], QRBTypeInt8, 1), QRBSuccess);
    }
  };
  const std::jthread first(nest, 0);
  // Both threads are joined at the end of the scope, before the pair and the lambda they use are
  // gone.
  const std::jthread second(nest, 1);
}

}  // namespace
}  // namespace kq::test
