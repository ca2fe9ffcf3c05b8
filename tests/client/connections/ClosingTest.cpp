#include <array>

#include "client/connections/Fixture.h"

namespace kq::test {
namespace {

// Each test runs with QRBDispose and with QRBFinish.
class Closing : public ScriptedTest, public testing::WithParamInterface<bool> {
 protected:
  static void close(QRBConnection handle) {
    if (GetParam())
      QRBFinish();
    else
      EXPECT_EQ(QRBDispose(handle), 0);
  }
};

INSTANTIATE_TEST_SUITE_P(By, Closing, testing::Bool(),
                         [](const auto& test) { return test.param ? "Finish" : "Dispose"; });

TEST_P(Closing, EndsEndlessWaitsWhichHoldUpNoOtherHandle) {
  const Number one(1);
  const auto endsWait = [&](Kind kind, auto wait, auto isWaiting) {
    Connection connection(kind);
    connection.item->state()->unsentWrites = Connection::kBufferSize;
    auto result = InBackground([&] { return wait(connection.handle); });
    EXPECT_TRUE(WaitUntil([&] { return isWaiting(*connection.item); }));

    const Connection other(Writer);
    EXPECT_EQ(QRBWrite(other.handle, one, QRBDoNotWait), 0);
    close(connection.handle);
    EXPECT_EQ(result.get(), QRBErrorAborted) << kind;
    EXPECT_TRUE(connection.item->state()->released);
    EXPECT_EQ(wait(connection.handle), QRBErrorInvalidHandle);
  };
  QRBData data = nullptr;
  endsWait(
      Reader, [&](QRBConnection handle) { return QRBRead(handle, -1, &data); },
      [](ScriptedItem& item) { return item.delivers(); });
  endsWait(
      Writer, [&](QRBConnection handle) { return QRBWrite(handle, one, -1); },
      [](ScriptedItem& item) { return !item.state()->writes.empty(); });
  endsWait(
      BufferedWriter, [&](QRBConnection handle) { return QRBPutDataInBuffer(handle, one, -1); },
      [](ScriptedItem& item) { return item.state()->refusedWrites > 0; });
}

TEST_P(Closing, WaitsForARunningCallbackWhichMayStillUseTheLibrary) {
  Connection subscriber(Subscriber);
  std::atomic<bool> entered = false;
  bool left = false;
  subscriber.inCallback = [&] {
    entered = true;
    EXPECT_TRUE(WaitUntil([&] { return subscriber.item->state()->released; }));
    EXPECT_EQ(QRBSetScalarDataValue(Number(1), QRBTypeDouble, 2.0), 0);
    uint32_t answer = 0;
    EXPECT_EQ(QRBGetConnectionAttribute(subscriber.handle, 4, &answer), QRBErrorInvalidHandle);
    QRBProcessExists("plant", &answer);
    left = true;
  };
  const auto layer = InBackground([&] { subscriber.item->notify(ValueAt(1, 1)); });
  ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
  close(subscriber.handle);
  EXPECT_TRUE(left);
}

TEST_P(Closing, StartsNoFurtherCallbackWithinANotification) {
  network.onCreate = [](ScriptedItem& item) {
    item.notify(ValueAt(1, 1));
    item.connect();
  };
  Connection subscriber(Subscriber);
  std::future<void> closing;
  subscriber.inCallback = [&] {
    closing = InBackground([&] { close(subscriber.handle); });
    EXPECT_TRUE(WaitUntil([&] { return subscriber.item->state()->released; }));
  };
  subscriber.item->notify(ValueAt(2, 2));
  closing.get();
  EXPECT_EQ(subscriber.events(), Events{"1"});
}

using Finishing = ScriptedTest;

TEST_F(Finishing, EndsAConnectAndAFlush) {
  network.onCreate = [](ScriptedItem&) {};
  network.stallsFlushes = true;
  auto connect = InBackground([] { return Connection().open(Subscriber, kURL, QRBWaitForever); });
  auto flush = InBackground([] { return QRBFlushAllConnections(QRBWaitForever); });
  ASSERT_TRUE(WaitUntil([&] { return network.lastItem() && !network.flushes().empty(); }));
  EXPECT_EQ(QRBFlushAllConnections(QRBDoNotWait), 0);
  QRBFinish();
  EXPECT_TRUE(network.lastItem()->state()->released);
  EXPECT_EQ(connect.get(), QRBErrorAborted);
  EXPECT_EQ(flush.get(), QRBErrorAborted);
}

TEST_F(Finishing, WaitsForACallbackOfAConnectionThatIsBeingDisposedOf) {
  Connection subscriber(Subscriber);
  const Connection witness(Writer);
  std::future<QRBError> disposal;
  std::future<bool> finish;
  std::atomic<bool> left = false;
  subscriber.inCallback = [&] {
    disposal = InBackground([&] { return QRBDispose(subscriber.handle); });
    EXPECT_TRUE(WaitUntil([&] { return subscriber.item->state()->released; }));
    finish = InBackground([&] {
      QRBFinish();
      return left.load();
    });
    EXPECT_TRUE(WaitUntil([] { return client::ConnectionHandles::count() == 0; }));
    EXPECT_EQ(InBackground([] { return Connection().open(Reader); }).get(), QRBErrorAborted);
    EXPECT_EQ(network.stops, 0);
    left = true;
  };
  subscriber.item->notify(ValueAt(1, 1));
  EXPECT_EQ(disposal.get(), 0);
  EXPECT_TRUE(finish.get());
}

TEST_F(Finishing, RacesWithEveryOtherCall) {
  const auto use = [](Kind kind, const Connection& connection) {
    QRBData data = nullptr;
    QRBError result = QRBSuccess;
    if (kind == Reader) result = QRBRead(connection.handle, 1, &data);
    if (kind == AsyncReader) result = QRBReadAsync(connection.handle);
    if (kind == Writer) result = QRBWrite(connection.handle, Number(1), QRBWaitForever);
    if (kind == BufferedWriter) result = QRBPutDataInBuffer(connection.handle, Number(1), -1);
    if (kind == BufferedSubscriber) result = QRBGetDataFromBuffer(connection.handle, &data, {});
    if (kind == Subscriber) result = QRBGetConnectionAttribute(connection.handle, 2, &data);
    Consume(data);
    return result;
  };
  for (int round = 0; round < 60; ++round) {
    const Kind kind = kAllKinds[round % 6];
    Connection connection(kind);
    std::atomic<bool> isOver = false;
    connection.inCallback = [&] { EXPECT_FALSE(isOver); };

    const auto layer = InBackground([&] {
      for (int32_t time = 0; !connection.item->state()->released; ++time) {
        connection.item->notify(ValueAt(time, time));
        connection.item->changeState(ItemState::Connected);
      }
    });
    const auto user = [&] {
      QRBError result = QRBSuccess;
      while (result == QRBSuccess) result = use(kind, connection);
      EXPECT_TRUE(result == QRBErrorInvalidHandle || result == QRBErrorAborted) << result;
    };
    const auto disposer = [&] {
      const bool won = QRBDispose(connection.handle) == 0;
      if (won) isOver = true;
      return won;
    };
    const std::array users{InBackground(user), InBackground(user)};
    std::array disposers{InBackground(disposer), InBackground(disposer)};
    const bool finishes = round >= 30;
    if (finishes) {
      QRBFinish();
      isOver = true;
    }
    const int winners = int{disposers[0].get()} + int{disposers[1].get()};
    EXPECT_TRUE(winners == 1 || (finishes && winners == 0)) << winners;
  }
}

}  // namespace
}  // namespace kq::test
