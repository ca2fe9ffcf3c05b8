#include <array>
#include <set>
#include <thread>
#include <vector>

#include "client/CallerMemory.h"
#include "client/connections/Fixture.h"
#include "platform/Thread.h"

namespace kq::test {
namespace {

using Library = ScriptedTest;

TEST_F(Library, StartsOnceOnTheFirstCallAndAgainAfterAFinish) {
  QRBFinish();
  QRBGetCallbackThreadId();
  QRBHandleToStrings(nullptr, nullptr, 0);
  EXPECT_EQ(network.starts + network.stops, 0);

  for (int round = 1; round <= 20; ++round) {
    const auto call = [] { return QRBFlushAllConnections(QRBDoNotWait); };
    for (auto& result : std::array{InBackground(call), InBackground(call), InBackground(call)})
      EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(network.starts, round);
    EXPECT_EQ(network.realTimeObjects, 1);
    QRBFinish();
    EXPECT_EQ(network.stops, round);
  }
}

TEST_F(Library, AFailedStartIsUndoneAndTriedAgain) {
  network.refusesRealTime = true;
  EXPECT_EQ(QRBDispose(nullptr), QRBErrorUnexpected);
  EXPECT_EQ(network.stops, 1);
  EXPECT_STREQ(
      QRBGetErrorDescription(0),
      "Could not get error description. Make sure the Hoskel library is correctly installed.");
  QRBFreeMemory(client::NewCallerString("freed all the same").release());
  network.refusesRealTime = false;
  EXPECT_EQ(QRBDispose(nullptr), 0);
}

TEST_F(Library, FlushTranslatesItsTimeoutAndResult) {
  for (const int32_t timeout : {25, -1, -2}) EXPECT_EQ(QRBFlushAllConnections(timeout), 0);
  for (const int32_t timeout : {0, -3})
    EXPECT_EQ(QRBFlushAllConnections(timeout), QRBErrorInvalidArgument);
  EXPECT_EQ(network.flushes(), (std::vector<uint32_t>{25, 0xFFFFFFFF, 0}));
  network.flushResult = hresult::kTimedOut;
  EXPECT_EQ(QRBFlushAllConnections(1), QRBErrorTimedOut);
}

TEST_F(Library, OnlyTheCallbacksOwnThreadIsRefused) {
  Connection subscriber(Subscriber);
  subscriber.inCallback = [&] {
    for (const Kind kind : kAllKinds)
      EXPECT_EQ(Connection().open(kind, nullptr), QRBErrorInCallback);
    for (const QRBError result :
         {QRBRead(nullptr, 0, nullptr), QRBReadAsync(nullptr), QRBWrite(nullptr, nullptr, 0),
          QRBPutDataInBuffer(nullptr, nullptr, 0), QRBGetDataFromBuffer(nullptr, nullptr, nullptr),
          QRBInstallBufferedSubscriberOnDataCallback(nullptr, nullptr),
          QRBGetConnectionAttribute(nullptr, 0, nullptr), QRBSetConnectionAttribute(nullptr, 3, 2),
          QRBDispose(subscriber.handle), QRBFlushAllConnections(0)})
      EXPECT_EQ(result, QRBErrorInCallback);
    QRBFinish();

    // Another thread's callback comes and goes meanwhile.
    InBackground([] { Connection(Reader).item->changeState(ItemState::Failed); }).get();
    EXPECT_EQ(QRBDispose(nullptr), QRBErrorInCallback);
    EXPECT_EQ(QRBGetCallbackThreadId(), platform::CurrentThreadId());
    throw std::runtime_error("dropped");
  };
  subscriber.item->notify(ValueAt(1, 1));
  EXPECT_EQ(subscriber.events(), Events{"1"});
  EXPECT_EQ(subscriber.attribute(QRBAttributeStatus), 2U);
}

TEST_F(Library, RemembersTheCallbackThreadUntilItEndsOrTheLibraryFinishes) {
  const Connection subscriber(Subscriber);
  std::thread([&] { subscriber.item->acknowledge(); }).join();
  EXPECT_TRUE(WaitUntil([] { return QRBGetCallbackThreadId() == 0; }));

  subscriber.item->acknowledge();
  EXPECT_EQ(InBackground(QRBGetCallbackThreadId).get(), platform::CurrentThreadId());
  QRBFinish();
  EXPECT_EQ(QRBGetCallbackThreadId(), 0U);
  QRBDispose(nullptr);
  EXPECT_EQ(QRBGetCallbackThreadId(), 0U);
}

TEST_F(Library, TheClientAnswersForEveryReceiverInterface) {
  client::InitLibrary();
  const ComPtr<client::QuarnClient> receiver = client::SessionClient();
  for (const vel::Guid& id : {
           IUnknown::kId,
           IQuarnRealTimeReceiver::kId,
           IQuarnRealTimeReceiverSync::kId,
           IQuarnRealTimeReceiver3::kId,
           vel::Guid{0x75D367BA, 0x8890, 0x4169, {0xBA, 0x8B, 0xAC, 0xFC, 0x7E, 0x82, 0xA0, 0xE6}},
       }) {
    void* found = nullptr;
    ASSERT_EQ(receiver->QueryInterface(id, &found), 0);
    EXPECT_EQ(found, receiver.get());
    receiver->Release();
  }
  ComPtr<IQuarnRealTime> other;
  EXPECT_EQ(Query(*receiver, other), hresult::kNoInterface);

  receiver->OnWriteComplete(nullptr, 0, hresult::kOk);
  EXPECT_EQ(QRBGetCallbackThreadId(), platform::CurrentThreadId());
}

TEST_F(Library, RefusesWildForeignAndDisposedHandles) {
  const Connection live(Reader);
  const QRBConnection disposed = Connection(Reader).handle;
  const Connection later(Reader);
  const Number data(1);
  uint32_t forged[] = {0x1C5171DC, 0x1C5171DC, 0x1C5171DC, 0x1C5171DC};

  const auto address = reinterpret_cast<uintptr_t>(live.handle);
  for (const uintptr_t wild :
       {uintptr_t{0}, uintptr_t{8}, UINTPTR_MAX, address + 1, address + 64,
        reinterpret_cast<uintptr_t>(forged), reinterpret_cast<uintptr_t>(disposed),
        reinterpret_cast<uintptr_t>(QRBData{data})})
    EXPECT_EQ(QRBSetConnectionAttribute(reinterpret_cast<QRBConnection>(wild), 0, 0),
              QRBErrorInvalidHandle);
  EXPECT_EQ(QRBDispose(disposed), QRBErrorInvalidHandle);
  EXPECT_EQ(QRBDisposeData(reinterpret_cast<QRBData>(live.handle)), QRBErrorInvalidDataHandle);
}

TEST_F(Library, HandlesComeBackLateWhicheverThreadDisposesOfThem) {
  using client::DataHandles;
  std::set<QRBData> seen;
  for (int i = 0; i < 1000; ++i) {
    const QRBData handle = DataHandles::add({});
    EXPECT_TRUE(seen.insert(handle).second);
    DataHandles::take(handle);
  }

  constexpr size_t kBatch = 10'000;
  for (int round = 0; round < 5; ++round) {
    std::vector<QRBData> batch(kBatch);
    for (QRBData& handle : batch) handle = DataHandles::add({});
    EXPECT_EQ(std::set(batch.begin(), batch.end()).size(), kBatch);
    seen.insert(batch.begin(), batch.end());
    InBackground([&] {
      for (const QRBData handle : batch) EXPECT_EQ(QRBDisposeData(handle), 0);
    }).get();
  }
  EXPECT_LT(seen.size(), 2 * kBatch);
}

// A thread keeps a few disposed handles at hand; they rest again once it ends, so threads that come
// and go don't leave slots behind.
TEST_F(Library, HandlesThatEndedThreadsKeptAreUsedAgain) {
  using client::DataHandles;
  constexpr int kThreads = 3000;
  constexpr int kEach = 20;
  std::set<QRBData> seen;
  for (int thread = 0; thread < kThreads; ++thread) {
    std::array<QRBData, kEach> handles{};
    std::thread([&] {
      for (QRBData& handle : handles) handle = DataHandles::add({});
      for (const QRBData handle : handles) DataHandles::take(handle);
    }).join();
    seen.insert(handles.begin(), handles.end());
  }
  // Each thread's own would all be new: 60,000.
  EXPECT_LT(seen.size(), 30'000U);
  EXPECT_EQ(DataHandles::count(), 0U);
}

// Threads that take rested handles and end early must not hurry along the one disposed of last.
TEST_F(Library, ADisposedHandleRestsWhileThreadsComeAndGo) {
  using client::DataHandles;
  using Pool = DataHandles::Pool;
  QRBData last = nullptr;
  uint32_t queue = 0;
  std::thread([&] {
    queue = platform::CurrentThreadId() % Pool::kQueues;
    std::vector<QRBData> handles(Pool::kRestingSlots + Pool::kBatch);
    for (QRBData& handle : handles) handle = DataHandles::add({});
    for (const QRBData handle : handles) DataHandles::take(handle);
    last = handles.back();
  }).join();

  // Each comer takes a batch of rested handles, uses some and ends. If those that use one put their
  // batch behind the last handle, kRestingSlots / kBatch of them would bring it into the batch that
  // the next comer takes.
  const auto comeAndGo = [&](size_t uses) {
    for (bool came = false; !came;) {
      std::thread([&] {
        if (platform::CurrentThreadId() % Pool::kQueues != queue) return;
        came = true;
        std::vector<QRBData> handles(uses);
        for (QRBData& handle : handles) handle = DataHandles::add({});
        for (const QRBData handle : handles) {
          EXPECT_NE(handle, last);
          DataHandles::take(handle);
        }
      }).join();
    }
  };
  for (size_t comer = 0; comer < Pool::kRestingSlots / Pool::kBatch; ++comer) comeAndGo(1);
  comeAndGo(Pool::kBatch);
}

TEST_F(Library, HandsOverAListOfStrings) {
  std::vector<client::CallerString> strings;
  strings.push_back(client::NewCallerString("one"));
  strings.push_back(client::NewCallerBuffer("two and more", 3));
  QRBStringList list = nullptr;
  uint32_t count = 0;
  client::ReleaseStringList(std::move(strings), &list, &count);

  char* names[2] = {};
  EXPECT_EQ(QRBHandleToStrings(list, names, 0), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBHandleToStrings(list, nullptr, count), QRBErrorInvalidArgument);
  ASSERT_EQ(QRBHandleToStrings(list, names, count), 0);
  EXPECT_STREQ(names[0], "one");
  EXPECT_STREQ(names[1], "two");
  for (char* name : names) QRBFreeMemory(name);
  QRBFreeMemory(nullptr);
}

}  // namespace
}  // namespace kq::test
