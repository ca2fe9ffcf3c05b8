#include "client/connections/Fixture.h"

namespace kq::test {
namespace {

class Subscribing : public ScriptedTest {
 protected:
  void noticesWhileConnecting(const std::vector<Sample>& samples) {
    network.onCreate = [samples](ScriptedItem& item) {
      for (const Sample& sample : samples) item.notify(sample);
      item.connect();
    };
  }

  // The value, a colon and the status.
  static std::string take(const Connection& connection) {
    QRBData data = nullptr;
    QRBBufferStatus status = 0;
    EXPECT_EQ(QRBGetDataFromBuffer(connection.handle, &data, &status), 0);
    return Consume(data) + ":" + std::to_string(status);
  }
};

TEST_F(Subscribing, SkipsNoKnownValueOnlyBeforeTheFirstValue) {
  noticesWhileConnecting({QualityOnly(0x40)});
  Connection subscriber(Subscriber);
  for (const Sample& sample :
       {QualityOnly(0x40), Sample(), ValueAt(1, 1), ValueAt(1, 1), QualityOnly(0x40)})
    subscriber.item->notify(sample);
  EXPECT_EQ(subscriber.events(), (Events{"1", "1", "q64"}));
}

TEST_F(Subscribing, TellsTheValueThatCameWhileConnectingOnceAndFirst) {
  // What the layer sends after connecting includes the one repeat that it was asked for.
  const std::pair<std::vector<int>, Events> cases[] = {
      {{2}, {"2"}},
      {{2, 3}, {"2", "3"}},
      {{3, 4, 4, 5}, {"2", "3", "4", "5"}},
      {{2, 2}, {"2", "2"}},
  };
  noticesWhileConnecting({ValueAt(1, 1), ValueAt(2, 2)});
  for (const auto& [sent, told] : cases) {
    Connection subscriber(Subscriber);
    EXPECT_EQ(subscriber.item->state()->deliveryRequests, 1);
    EXPECT_EQ(subscriber.events(), Events{});
    for (const int value : sent) subscriber.item->notify(ValueAt(value, value));
    EXPECT_EQ(subscriber.events(), told);
  }
}

// An engine whose subscriber lags drops updates, and marks the next that it sends; so the update
// before the repeat may come marked and the repeat not, or the other way round.
TEST_F(Subscribing, KnowsTheRepeatWhateverTheEngineSaysOfDroppedUpdates) {
  constexpr uint64_t kLoss = QRBQualityServerWriteBufferOverflowed;
  const std::string lost = "q" + std::to_string(kLoss);
  const std::pair<std::vector<Sample>, Events> cases[] = {
      {{ValueAt(3, 3), ValueAt(4, 4, kLoss), ValueAt(4, 4)}, {"2", "3", "4" + lost}},
      {{ValueAt(3, 3), ValueAt(4, 4), ValueAt(4, 4, kLoss)}, {"2", "3", "4"}},
      {{ValueAt(3, 3, kLoss), ValueAt(3, 3), ValueAt(4, 4)}, {"2", "3" + lost, "4"}},
      {{ValueAt(4, 4, kLoss), ValueAt(4, 4, kLoss | 1)},
       {"2", "4" + lost, "4q" + std::to_string(kLoss | 1)}},
  };
  noticesWhileConnecting({ValueAt(2, 2)});
  for (const auto& [sent, told] : cases) {
    Connection subscriber(Subscriber);
    for (const Sample& sample : sent) subscriber.item->notify(sample);
    EXPECT_EQ(subscriber.events(), told);
  }
}

TEST_F(Subscribing, PassesOnEveryFieldOfTheNoticeWhenTheItemCannotBeRead) {
  QRBData data = nullptr;
  QRBConnection handle = nullptr;
  const auto keep = [](QRBConnection, QRBData given, void* out) {
    *static_cast<QRBData*>(out) = given;
  };
  ASSERT_EQ(QRBCreateSubscriber(kURL, keep, nullptr, &data, -1, nullptr, &handle), 0);
  network.lastItem()->state()->readResult = hresult::kFail;
  network.lastItem()->notify({0xF, VarData(7.0), 1, 99, vel::AbsTime(1)});
  QRBFinish();

  uint32_t serverError = 0;
  uint64_t time = 0;
  EXPECT_EQ(QRBGetDataServerError(data, &serverError), 0);
  EXPECT_EQ(serverError, 99U);
  EXPECT_EQ(QRBGetDataUTCTimestamp(data, &time), 0);
  EXPECT_EQ(time, 95'616'288'010'000'000U);  // 1904-01-01 00:00:01
  EXPECT_EQ(Consume(data), "7q1");
}

TEST_F(Subscribing, HasACurrentValueWithoutADataCallback) {
  QRBConnection handle = nullptr;
  ASSERT_EQ(QRBCreateSubscriber(kURL, nullptr, nullptr, nullptr, -1, nullptr, &handle), 0);
  network.lastItem()->notify(ValueAt(4, 1));
  QRBData data = nullptr;
  EXPECT_EQ(QRBGetConnectionAttribute(handle, QRBAttributeCurrentValue, &data), 0);
  EXPECT_EQ(Consume(data), "4");
  network.lastItem()->state()->readResult = hresult::kPending;
  EXPECT_EQ(QRBGetConnectionAttribute(handle, QRBAttributeCurrentValue, &data),
            QRBErrorDataPending);
}

TEST_F(Subscribing, ABufferGivesTheFirstValueAsNewAndThenAsStale) {
  noticesWhileConnecting({QualityOnly(0x40), ValueAt(1, 1)});
  const Connection subscriber(BufferedSubscriber);
  EXPECT_EQ(subscriber.attribute(QRBAttributeBufferCount), 1U);
  EXPECT_EQ(subscriber.attribute(QRBAttributeBufferCount), 1U);
  EXPECT_EQ(take(subscriber), "1:1");
  EXPECT_EQ(subscriber.attribute(QRBAttributeBufferCount), 0U);
  EXPECT_EQ(take(subscriber), "1:3");
}

TEST_F(Subscribing, ABufferTellsOfArrivalsAndLosses) {
  noticesWhileConnecting({QualityOnly(0x40)});
  Connection subscriber(BufferedSubscriber);
  EXPECT_EQ(take(subscriber), "none:2");

  std::vector<uint32_t> counts;
  subscriber.inCallback = [&] { counts.push_back(subscriber.attribute(QRBAttributeBufferCount)); };
  QRBInstallBufferedSubscriberOnDataCallback(subscriber.handle, Connection::onAvailable);
  subscriber.item->notify(ValueAt(1, 1));
  subscriber.item->notify(ValueAt(2, 2, uint64_t{1} << 33));
  QRBInstallBufferedSubscriberOnDataCallback(subscriber.handle, nullptr);
  subscriber.item->notify(ValueAt(3, 3, uint64_t{1} << 35));
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 2}));

  EXPECT_EQ(QRBGetDataFromBuffer(nullptr, nullptr, nullptr), QRBErrorInvalidArgument);
  for (const char* expected : {"1:1", "2q8589934592:4", "3q34359738368:4"})
    EXPECT_EQ(take(subscriber), expected);
}

}  // namespace
}  // namespace kq::test
