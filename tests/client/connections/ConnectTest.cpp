#include "client/connections/Fixture.h"

namespace kq::test {
namespace {

using Connect = ScriptedTest;

constexpr char kSystemURL[] = R"(\\rig\SyStEm\clock)";

TEST_F(Connect, AsksTheLayerForWhatEachKindNeeds) {
  constexpr struct {
    Kind kind;
    uint32_t mask, access, bufferSize;
    bool keepsDelivery;
  } kCases[] = {
      {Subscriber, 0x0D, 0x07, 0, true}, {BufferedSubscriber, 0x1D, 0x47, 3, true},
      {Reader, 0x0D, 0x07, 0, false},    {AsyncReader, 0x0D, 0x07, 0, false},
      {Writer, 0x0D, 0x1F, 0, false},    {BufferedWriter, 0x1D, 0x1F, 3, false},
  };
  ItemRequest first;
  network.onCreate = [&](ScriptedItem& item) {
    first = item.state()->request;
    item.connect();
  };
  for (const auto& expected : kCases) {
    SCOPED_TRACE(expected.kind);
    const Connection connection(expected.kind);
    EXPECT_EQ(connection.item->state()->url, uR"(\\.\plant\level)");
    EXPECT_EQ(first.mask, expected.mask);
    EXPECT_EQ(first.access, expected.access);
    EXPECT_EQ(first.bufferSize, expected.bufferSize);
    EXPECT_EQ(connection.item->state()->request.access,
              expected.keepsDelivery ? expected.access : expected.access & ~7U);
  }

  QRBConnection silent = nullptr;
  ASSERT_EQ(QRBCreateBufferedWriter(kSystemURL, nullptr, nullptr, nullptr, 2, -1, nullptr, &silent),
            0);
  EXPECT_EQ(first.access, 0x2F);
}

TEST_F(Connect, RefusesBadArgumentsBeforeItAsksTheLayer) {
  for (const Kind kind : kAllKinds) {
    for (const char* url : {static_cast<const char*>(nullptr), "", "a", R"(\a\b)", R"(\\rig)"})
      EXPECT_EQ(Connection().open(kind, url), QRBErrorInvalidNetworkVariableName) << kind;
    for (const int32_t timeout : {-2, -3})
      EXPECT_EQ(Connection().open(kind, kURL, timeout), QRBErrorInvalidArgument);
  }
  QRBConnection out = nullptr;
  EXPECT_EQ(QRBCreateReader("", nullptr, nullptr, -1, nullptr, nullptr),
            QRBErrorInvalidNetworkVariableName);
  EXPECT_EQ(QRBCreateReader("a", nullptr, nullptr, -1, nullptr, nullptr), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBCreateReader(kURL, nullptr, nullptr, -1, &out, &out), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBCreateAsyncReader(kURL, nullptr, nullptr, nullptr, -1, nullptr, &out),
            QRBErrorInvalidArgument);
  EXPECT_EQ(QRBCreateBufferedSubscriber(kURL, nullptr, nullptr, 1, -1, nullptr, &out),
            QRBErrorInvalidArgument);
  EXPECT_EQ(QRBCreateBufferedWriter(kURL, nullptr, nullptr, nullptr, -5, -1, nullptr, &out),
            QRBErrorInvalidArgument);
  EXPECT_EQ(network.lastItem(), nullptr);
}

TEST_F(Connect, FailsWithTheCodeOfTheFirstFailureBit) {
  constexpr std::pair<int, int> kInOrder[] = {
      {5, QRBErrorItemDoesNotExist},   {18, QRBErrorDnsLookupFailed},
      {19, QRBErrorServerUnreachable}, {20, QRBErrorServiceLookupFailed},
      {22, QRBErrorProcessNotFound},   {23, QRBErrorURLNotResolved},
      {24, QRBErrorAccessDenied},      {21, QRBErrorDisconnected},
      {30, QRBErrorSubscriptionFailed}};
  uint64_t quality = 0x41FC0020;
  network.onCreate = [&](ScriptedItem& item) { item.notify(QualityOnly(quality)); };
  for (const auto& [bit, code] : kInOrder) {
    Connection connection;
    EXPECT_EQ(connection.open(kAllKinds[bit % 6]), code) << bit;
    EXPECT_EQ(connection.handle, nullptr);
    EXPECT_TRUE(connection.item->state()->released);
    EXPECT_EQ(connection.events(), Events{});
    quality &= ~(uint64_t{1} << bit);
  }
}

TEST_F(Connect, ExcusesASystemItemForNotExisting) {
  network.onCreate = [](ScriptedItem& item) {
    item.notify(QualityOnly(QRBQualityNonexistent));
    item.connect();
  };
  EXPECT_EQ(Connection().open(Reader, kSystemURL), 0);
  EXPECT_EQ(Connection().open(Reader, R"(\\rig\systems\clock)"), QRBErrorItemDoesNotExist);
}

TEST_F(Connect, FailsWithTheItemsError) {
  network.onCreate = [](ScriptedItem& item) { item.changeState(18, hresult::kItemAccessDenied); };
  EXPECT_EQ(Connection().open(Writer), QRBErrorAccessDenied);
  network.onCreate = [](ScriptedItem& item) { item.changeState(15); };
  EXPECT_EQ(Connection().open(Writer), QRBErrorUnexpected);
  network.onCreate = [](ScriptedItem& item) {
    item.connect();
    item.changeState(18, hresult::kDisconnected);
  };
  EXPECT_EQ(Connection().open(Subscriber), QRBErrorDisconnected);
  network.createResult = hresult::kSocketsNotStarted;
  EXPECT_EQ(Connection().open(Writer), QRBErrorSocketsNotStarted);
}

TEST_F(Connect, TimesOutUnlessTheItemIsBothConnectedAndAcknowledged) {
  EXPECT_EQ(Connection().open(Reader, kURL, 0), QRBErrorTimedOut);
  network.onCreate = [](ScriptedItem& item) { item.acknowledge(); };
  EXPECT_EQ(Connection().open(Reader, kURL, 40), QRBErrorTimedOut);
  network.onCreate = [](ScriptedItem& item) { item.changeState(17); };
  EXPECT_EQ(Connection().open(Reader, kURL, 40), QRBErrorTimedOut);
  EXPECT_TRUE(network.lastItem()->state()->released);
}

TEST_F(Connect, ReportsLaterChangesOfStatus) {
  for (const Kind kind : kAllKinds) {
    Connection connection(kind);
    EXPECT_EQ(connection.attribute(QRBAttributeStatus), 2U);
    connection.item->changeState(18, hresult::kDisconnected);
    EXPECT_EQ(connection.attribute(QRBAttributeStatus), 3U);
    EXPECT_EQ(connection.attribute<int32_t>(QRBAttributeError), QRBErrorDisconnected);
    connection.item->changeState(16);
    connection.item->connect();
    EXPECT_EQ(connection.events(), (Events{"status 3 -6382", "status 1 0", "status 2 0"})) << kind;
  }
}

// The failure comes at every moment around the end of connecting.
TEST_F(Connect, AFailureFailsTheConnectOrReachesTheCallback) {
  for (int delay = 9'000; delay < 12'000; delay += 50) {
    std::future<void> failure;
    network.onCreate = [&](ScriptedItem& item) {
      item.connect();
      failure = InBackground([&item, delay] {
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        item.changeState(18, hresult::kDisconnected);
      });
    };
    Connection connection;
    const QRBError result = connection.open(Writer);
    failure.get();
    EXPECT_TRUE(result == 0 || result == QRBErrorDisconnected) << result;
    EXPECT_EQ(connection.events(), result == 0 ? Events{"status 3 -6382"} : Events{});
  }
}

TEST_F(Connect, EachKindHasOnlyItsOwnCallsAndAttributes) {
  const Number one(1);
  for (const Kind kind : kAllKinds) {
    SCOPED_TRACE(kind);
    const Connection connection(kind);
    const QRBConnection handle = connection.handle;
    const auto only = [](bool fits, int refusal) { return fits ? 0 : refusal; };
    const bool buffered = kind == BufferedSubscriber || kind == BufferedWriter;
    QRBData data = nullptr;
    uint32_t number = 0;

    EXPECT_EQ(QRBRead(handle, 0, &data), only(kind == Reader, QRBErrorInvalidHandle));
    EXPECT_EQ(QRBReadAsync(handle), only(kind == AsyncReader, QRBErrorInvalidHandle));
    EXPECT_EQ(QRBWrite(handle, one, -2), only(kind == Writer, QRBErrorInvalidHandle));
    EXPECT_EQ(QRBPutDataInBuffer(handle, one, -2),
              only(kind == BufferedWriter, QRBErrorInvalidHandle));
    EXPECT_EQ(QRBGetDataFromBuffer(handle, &data, nullptr),
              only(kind == BufferedSubscriber, QRBErrorInvalidHandle));
    EXPECT_EQ(QRBInstallBufferedSubscriberOnDataCallback(handle, nullptr),
              only(kind == BufferedSubscriber, QRBErrorInvalidHandle));

    EXPECT_EQ(QRBGetConnectionAttribute(handle, 2, &data),
              only(kind == Subscriber, QRBErrorInvalidConnectionAttribute));
    Consume(data);
    EXPECT_EQ(QRBGetConnectionAttribute(handle, 3, &number),
              only(buffered, QRBErrorInvalidConnectionAttribute));
    EXPECT_EQ(QRBGetConnectionAttribute(handle, 4, &number),
              only(buffered, QRBErrorInvalidConnectionAttribute));
    EXPECT_EQ(QRBGetConnectionAttribute(handle, 5, &number),
              only(kind == Writer, QRBErrorInvalidConnectionAttribute));
    EXPECT_EQ(QRBGetConnectionAttribute(handle, 6, &number), QRBErrorInvalidConnectionAttribute);
    EXPECT_EQ(QRBGetConnectionAttribute(handle, 0, nullptr), QRBErrorInvalidArgument);
    EXPECT_EQ(QRBSetConnectionAttribute(handle, 3, 1),
              buffered ? QRBErrorInvalidArgument : QRBErrorInvalidConnectionAttribute);
    EXPECT_EQ(QRBSetConnectionAttribute(handle, 3, 100),
              only(buffered, QRBErrorInvalidConnectionAttribute));
    EXPECT_EQ(QRBSetConnectionAttribute(handle, 5, 0),
              only(kind == Writer, QRBErrorInvalidConnectionAttribute));
    for (const int fixed : {-1, 0, 1, 2, 4})
      EXPECT_EQ(QRBSetConnectionAttribute(handle, fixed, 2), QRBErrorInvalidConnectionAttribute);
    if (buffered) {
      EXPECT_EQ(connection.attribute(QRBAttributeBufferCapacity), 100U);
    }
  }
}

}  // namespace
}  // namespace kq::test
