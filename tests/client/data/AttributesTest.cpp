#include <string>
#include <thread>
#include <vector>

#include "client/data/DataTest.h"
#include "support/Wait.h"

namespace kq::test {
namespace {

using DataAttributes = DataTest;

TEST_F(DataAttributes, AreAddedInFrontReplacedInPlaceAndDeleted) {
  const VarData value(1.5);
  QRBData data = received(value);
  for (const char* name : {"a", "A", "b"})
    ASSERT_EQ(QRBSetDataAttribute(data, name, scalar(QRBTypeString, name)), QRBSuccess);
  EXPECT_EQ(QRBSetDataAttribute(data, "A", scalar(QRBTypeInt8, 1)), QRBSuccess);
  EXPECT_EQ(DataText(data), R"(Double 1.5 @b=(String "b") @A=(Int8 1) @a=(String "a"))");

  QRBData sharer = received(client::CheckDataHandle(data)->value());
  for (const char* name : {"b", "a", "absent"})
    EXPECT_EQ(QRBDeleteDataAttribute(data, name), QRBSuccess);
  EXPECT_EQ(QRBSetDataAttribute(data, "self", data), QRBSuccess);
  EXPECT_EQ(DataText(data), "Double 1.5 @self=(Double 1.5 @A=(Int8 1)) @A=(Int8 1)");
  EXPECT_EQ(DataText(sharer), R"(Double 1.5 @b=(String "b") @A=(Int8 1) @a=(String "a"))");

  uint32_t exists = 2;
  EXPECT_EQ(QRBCheckDataAttribute(data, "A", &exists), QRBSuccess);
  EXPECT_EQ(exists, 1u);
  EXPECT_EQ(QRBCheckDataAttribute(data, "a", &exists), QRBSuccess);
  EXPECT_EQ(exists, 0u);
  QRBData missing = nullptr;
  EXPECT_EQ(QRBGetDataAttribute(data, "a", &missing), QRBErrorUnexpected);
}

TEST_F(DataAttributes, APlainValueHasNoPlaceForThemUntilOneIsSet) {
  for (QRBData data : {scalar(QRBTypeDouble, 1.0), empty()}) {
    const std::string before = DataText(data);
    EXPECT_EQ(QRBSetDataAttribute(data, "a", empty()), QRBErrorDataEmpty);
    EXPECT_EQ(QRBSetDataAttribute(data, "a", nullptr), QRBErrorInvalidDataHandle);
    EXPECT_EQ(DataText(data), before);

    uint32_t exists = 0;
    uint64_t count = 1;
    QRBData value = nullptr;
    char* name = nullptr;
    EXPECT_EQ(QRBCheckDataAttribute(data, "a", &exists), QRBErrorDataAttributeNotAvailable);
    EXPECT_EQ(QRBGetDataAttribute(data, "a", &value), QRBErrorDataAttributeNotAvailable);
    EXPECT_EQ(QRBDeleteDataAttribute(data, "a"), QRBErrorDataAttributeNotAvailable);
    EXPECT_EQ(QRBGetDataAttributeNames(data, &name, 1), QRBErrorDataAttributeNotAvailable);
    EXPECT_EQ(QRBGetNumberOfDataAttributes(data, &count), QRBSuccess);
    EXPECT_EQ(count, 0u);

    EXPECT_EQ(QRBSetDataAttribute(data, "a", scalar(QRBTypeInt8, 2)), QRBSuccess);
    EXPECT_TRUE(DataText(data).ends_with(" @a=(Int8 2)"));
  }
}

TEST_F(DataAttributes, NamesTakeOnlyTheEntriesThatTheyNeed) {
  QRBData data = scalar(QRBTypeInt64, int64_t{1});
  char* const untouched = Untouched<char*>();
  char* names[] = {untouched, untouched, untouched};
  EXPECT_EQ(QRBGetDataAttributeNames(data, names, 3), QRBSuccess);
  EXPECT_EQ(std::exchange(names[0], untouched), nullptr);

  for (const char* name : {"a", "b"}) ASSERT_EQ(QRBSetDataAttribute(data, name, data), QRBSuccess);
  EXPECT_EQ(QRBGetDataAttributeNames(data, names, 1), QRBErrorInvalidArraySize);
  EXPECT_EQ(names[0], nullptr);
  EXPECT_EQ(names[1], untouched);

  ASSERT_EQ(QRBGetDataAttributeNames(data, names, 3), QRBSuccess);
  EXPECT_EQ(names[2], untouched);
  QRBFreeMemory(names[0]);
  QRBFreeMemory(names[1]);
}

// Each change copies the value with the handle unlocked, which two writers may do at once.
TEST_F(DataAttributes, WritersOfOneHandleKeepEachOthersChanges) {
  const std::vector<double> numbers(1 << 18, 0.5);
  QRBData data = array(QRBTypeDouble, numbers.data(), {numbers.size()});
  QRBData value = scalar(QRBTypeInt64, int64_t{1});
  constexpr int kEach = 40;
  Gate start;
  const auto write = [&](char prefix) {
    start.wait();
    for (int i = 0; i < kEach; ++i) {
      const std::string name = prefix + std::to_string(i);
      ASSERT_EQ(QRBSetDataAttribute(data, name.c_str(), value), QRBSuccess);
    }
    for (int i = 0; i < kEach; i += 2) {
      const std::string name = prefix + std::to_string(i);
      ASSERT_EQ(QRBDeleteDataAttribute(data, name.c_str()), QRBSuccess);
    }
  };
  {
    const std::jthread first(write, 'a');
    const std::jthread second(write, 'b');
    start.open();
  }
  uint64_t count = 0;
  EXPECT_EQ(QRBGetNumberOfDataAttributes(data, &count), QRBSuccess);
  EXPECT_EQ(count, uint64_t{kEach});
  for (const char* name : {"a1", "b1", "a39", "b39"}) {
    uint32_t exists = 0;
    EXPECT_EQ(QRBCheckDataAttribute(data, name, &exists), QRBSuccess);
    EXPECT_EQ(exists, 1U) << name;
  }
}

}  // namespace
}  // namespace kq::test
