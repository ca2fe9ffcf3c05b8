#include "client/connections/Fixture.h"

namespace kq::test {
namespace {

class Reading : public ScriptedTest {
 protected:
  // Reads while the notices come. The result is the value, or the code of a failure.
  static std::string read(Connection& reader, const std::vector<Sample>& notices,
                          int32_t timeout = kPatient) {
    const int earlier = reader.item->state()->deliveryRequests;
    auto result = InBackground([&] {
      QRBData data = nullptr;
      const QRBError error = QRBRead(reader.handle, timeout, &data);
      return error == 0 ? Consume(data) : std::to_string(error);
    });
    EXPECT_TRUE(WaitUntil([&] { return reader.item->state()->deliveryRequests > earlier; }));
    for (const Sample& notice : notices) reader.item->notify(notice);
    return result.get();
  }
};

TEST_F(Reading, WaitsForAValueNewerThanTheLast) {
  Connection reader(Reader);
  EXPECT_EQ(read(reader, {QualityOnly(0x40), QualityOnly(0x20)}, 100), "none");
  EXPECT_FALSE(reader.item->delivers());
  EXPECT_EQ(read(reader, {ValueAt(1, 10)}), "1");
  EXPECT_EQ(read(reader, {ValueAt(1, 10), ValueAt(2, 9)}, 100), "none");
  EXPECT_EQ(read(reader, {ValueAt(1, 11)}), "1");
  EXPECT_FALSE(reader.item->delivers());
  EXPECT_EQ(network.flushes(), std::vector<uint32_t>(4, 0));
}

TEST_F(Reading, AFailureLeavesDeliveryOffAndTheReaderUsable) {
  Connection reader(Reader);
  QRBData data = nullptr;
  EXPECT_EQ(QRBRead(nullptr, 0, nullptr), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBRead(reader.handle, -2, &data), QRBErrorInvalidArgument);

  network.flushResult = hresult::kNetworkError;
  EXPECT_EQ(QRBRead(reader.handle, -1, &data), QRBErrorNetwork);
  EXPECT_FALSE(reader.item->delivers());
  network.flushResult = hresult::kOk;

  reader.item->state()->readResult = hresult::kIncorrectData;
  EXPECT_EQ(read(reader, {ValueAt(1, 1)}), "-6374");
  EXPECT_FALSE(reader.item->delivers());
  reader.item->state()->readResult = hresult::kOk;
  EXPECT_EQ(read(reader, {ValueAt(1, 1)}), "1");
}

// The engine marks the first update after it dropped some, and a repeat of that update may lack the
// mark, or the other way round: the same sample either way.
TEST_F(Reading, AValueIsNewByItsTimeThenItsQualityThenItself) {
  constexpr uint64_t kLoss = QRBQualityServerWriteBufferOverflowed;
  const std::pair<Sample, Events> afterOneAtTen[] = {
      {ValueAt(1, 11), {"1"}},     {ValueAt(2, 9, 1), {}},
      {ValueAt(1, 10), {}},        {ValueAt(1, 10, 1), {"1q1"}},
      {ValueAt(2, 10), {"2"}},     {QualityOnly(0x40), {"q64"}},
      {QualityOnly(0), {}},        {{Present::Value, VarData(2.0)}, {"2"}},
      {ValueAt(1, 10, kLoss), {}},
  };
  for (const auto& [notice, told] : afterOneAtTen) {
    Connection reader(AsyncReader);
    QRBReadAsync(reader.handle);
    reader.item->notify(ValueAt(1, 10));
    EXPECT_EQ(reader.events(), Events{"1"});
    QRBReadAsync(reader.handle);
    reader.item->notify(notice);
    EXPECT_EQ(reader.events(), told);
    EXPECT_EQ(reader.item->delivers(), told.empty());
  }
}

TEST_F(Reading, EachAsynchronousRequestBringsOneValue) {
  Connection reader(AsyncReader);
  reader.item->notify(ValueAt(1, 1));
  reader.item->state()->requestResult = hresult::kNotAllowedHere;
  EXPECT_EQ(QRBReadAsync(reader.handle), QRBErrorNotAllowedHere);
  reader.item->state()->requestResult = hresult::kOk;

  EXPECT_EQ(QRBReadAsync(reader.handle), 0);
  EXPECT_EQ(QRBReadAsync(reader.handle), 0);
  for (int value = 2; value < 6; ++value) reader.item->notify(ValueAt(value, value));
  EXPECT_EQ(reader.events(), (Events{"2", "3"}));
  EXPECT_FALSE(reader.item->delivers());
}

TEST_F(Reading, RequestsAndNoticesThatRaceStillAddUp) {
  constexpr size_t kRequests = 5000;
  Connection reader(AsyncReader);
  std::atomic<bool> allRequested = false;
  const auto requests = InBackground([&] {
    for (size_t i = 0; i < kRequests; ++i) EXPECT_EQ(QRBReadAsync(reader.handle), 0);
    allRequested = true;
  });
  int32_t time = 0;
  while (!allRequested) reader.item->notify(ValueAt(0, ++time));
  for (size_t i = 0; i <= kRequests; ++i) reader.item->notify(ValueAt(0, ++time));
  EXPECT_EQ(reader.events().size(), kRequests);
}

}  // namespace
}  // namespace kq::test
