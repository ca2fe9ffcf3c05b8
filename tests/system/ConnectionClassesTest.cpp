/*
 * Tests what each kind of connection promises: subscribers, readers and writers, plain, buffered
 * or asynchronous. Most tests write through one connection and observe through another, with a
 * Recorder or a counter collecting the callbacks. Where a callback's absence matters, the test
 * first flushes or takes the expected events, then checks that nothing is left. Objects handed to
 * callbacks are declared before the connection, so they are destroyed after it.
 */
#include <atomic>
#include <vector>

#include "system/Fixture.h"

namespace kq::test {
namespace {

using ConnectionClasses = SystemTest;

TEST_F(ConnectionClasses, ASubscriberSeesEveryWriteInOrderWithRisingTimes) {
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  const Connection writer = Writer(kLevel);
  const std::vector<double> written{1, 2, 3};
  for (const double value : written) Write(writer, value);

  // Starting from 0 makes the first time count too: a value without a time reads as 0 and fails
  // the comparison.
  uint64_t previous = 0;
  for (const double value : written) {
    const Data data = recorder.values.next();
    EXPECT_EQ(NumberOf(data.get()), value);
    EXPECT_EQ(QualityOf(data.get()), QRBQualityGood);
    const uint64_t time = TimeOf(data.get()).value_or(0);
    EXPECT_GT(time, previous) << value;
    previous = time;
  }
  EXPECT_EQ(StatusOf(subscriber), QRBStatusConnected);
  // The connection made by the create call isn't announced through the status callback; only later
  // changes are.
  EXPECT_EQ(recorder.statuses.size(), 0U);
}

TEST_F(ConnectionClasses, ASubscriberStartsWithTheCurrentValue) {
  const Connection writer = Writer(kLevel);
  Write(writer, 4);
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  EXPECT_EQ(recorder.nextNumber(), 4);
}

// The counter is atomic because the test reads it while callbacks may be raising it.
void CountArrival(QRBConnection /*connection*/, void* arrivals) {
  ++*static_cast<std::atomic<int>*>(arrivals);
}

TEST_F(ConnectionClasses, ABufferedSubscriberKeepsTheNewestAndTellsOfLosses) {
  const Connection writer = Writer(kLevel);
  Write(writer, 1);
  std::atomic<int> arrivals = 0;
  Connection subscriber = Make<Connection>([&](QRBConnection* out) {
    return QRBCreateBufferedSubscriber(kLevel, nullptr, &arrivals, 3, kPatience, nullptr, out);
  });
  // Installed after the 1 has reached the buffer, so the count covers just the four later writes.
  Must(QRBInstallBufferedSubscriberOnDataCallback(subscriber.get(), CountArrival));

  struct Expected {
    double value;
    QRBBufferStatus status;
  };
  const auto takes = [&](const std::vector<Expected>& expected) {
    for (const auto& [value, status] : expected) {
      const Taken taken = Take(subscriber);
      EXPECT_EQ(NumberOf(taken.data.get()), value);
      EXPECT_EQ(taken.status, status) << value;
    }
  };
  // The second take finds the buffer empty and repeats the last value, marked as stale.
  takes({{1, QRBBufferNewValue}, {1, QRBBufferStaleValue}});

  // The fourth value pushes the first of them out.
  for (const double value : {2, 3, 4, 5}) Write(writer, value);
  // Take doesn't wait, so all four have to be in first. The buffer holds three: 2, 3 and 4 fill
  // it, 5 pushes out 2, and 3, 4 and 5 remain. The loss is reported with the 3, the first value
  // taken after it.
  ASSERT_TRUE(WaitUntil([&] { return arrivals == 4; }));
  EXPECT_EQ(BufferCountOf(subscriber), 3U);
  takes({{3, QRBBufferValuesLost}, {4, QRBBufferNewValue}, {5, QRBBufferNewValue}});
  takes({{5, QRBBufferStaleValue}});
  EXPECT_EQ(BufferCountOf(subscriber), 0U);
}

TEST_F(ConnectionClasses, AReaderGivesTheCurrentValueWithItsTimeThenWaitsForANewer) {
  const Connection writer = Writer(kLevel);
  const Connection reader = Reader(kLevel);
  EXPECT_EQ(Read(reader, 0), nullptr) << "a variable without a value";

  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  Write(writer, 6);
  // The subscriber's copy supplies the time to compare with: the reader has to give the time of
  // the value, not that of the read.
  const std::optional<uint64_t> written = TimeOf(recorder.values.next().get());
  const Data read = Read(reader);
  EXPECT_EQ(NumberOf(read.get()), 6);
  EXPECT_EQ(TimeOf(read.get()), written);
  // This reader has already returned the 6, so it waits 50 ms for another value and gives null.
  EXPECT_EQ(Read(reader, 50), nullptr) << "no newer value";
  Write(writer, 7);
  Write(writer, 8);
  // Both writes are done before this read, which gives the newest and skips the 7.
  EXPECT_EQ(NumberOf(Read(reader).get()), 8);
}

TEST_F(ConnectionClasses, AnAsyncReaderAnswersEachRequestOnce) {
  const Connection writer = Writer(kLevel);
  Write(writer, 1);
  Recorder recorder;
  const Connection reader = AsyncReader(kLevel, &recorder);

  // The first request is answered with the 1 that is there. The second stays open until a newer
  // value comes, which is the 2.
  Must(QRBReadAsync(reader.get()));
  Must(QRBReadAsync(reader.get()));
  EXPECT_EQ(recorder.nextNumber(), 1);
  Write(writer, 2);
  EXPECT_EQ(recorder.nextNumber(), 2);

  // No request is open, so this one waits for the next.
  Write(writer, 3);
  Must(QRBReadAsync(reader.get()));
  EXPECT_EQ(recorder.nextNumber(), 3);
  Write(writer, 4);
  Must(QRBReadAsync(reader.get()));
  EXPECT_EQ(recorder.nextNumber(), 4);
  // Four requests, four answers: the writes alone have produced none.
  EXPECT_EQ(recorder.values.size(), 0U);
}

TEST_F(ConnectionClasses, AWriterThatDoesNotWaitIsStillAppliedInOrder) {
  const Connection writer = Writer(kLevel);
  Must(QRBSetConnectionAttribute(writer.get(), QRBAttributeFlushAfterWrite, 0));
  constexpr int kWrites = 100;
  for (int value = 1; value <= kWrites; ++value)
    Must(QRBWrite(writer.get(), Number(value).get(), QRBDoNotWait));
  // None of the writes waited for the engine. Without the flush, the read below could find an
  // earlier value than 100.
  Must(QRBFlushAllConnections(kPatience));
  EXPECT_EQ(NumberOf(Read(Reader(kLevel)).get()), kWrites);
}

TEST_F(ConnectionClasses, ABufferedWriterCompletesEachWriteOnceInOrder) {
  Recorder written;
  Recorder seen;
  const Connection subscriber = Subscriber(kLevel, &seen);
  // A buffer of 4 for 50 values makes Put wait for room on the way.
  const Connection writer = BufferedWriter(kLevel, 4, &written);
  constexpr int kWrites = 50;
  for (int value = 1; value <= kWrites; ++value) Put(writer, value);
  for (int value = 1; value <= kWrites; ++value) {
    EXPECT_EQ(written.completions.next(), QRBSuccess);
    EXPECT_EQ(seen.nextNumber(), value);
  }
  Must(QRBFlushAllConnections(kPatience));
  // One completion per write was taken in the loop, so a second one for the same write would be
  // left here.
  EXPECT_EQ(written.completions.size(), 0U);
}

TEST_F(ConnectionClasses, ABufferedWriterRefusesWhenFullAndNotWaiting) {
  const Connection writer = BufferedWriter(kLevel, 2);
  // Without an engine to take them, the values stay in the buffer.
  engine_.freeze();
  QRBError result = QRBSuccess;
  // Runs until the first refusal instead of counting on it at the third value; the limit of 1000
  // ends the loop if none comes.
  for (int value = 0; value < 1000 && result == QRBSuccess; ++value)
    result = QRBPutDataInBuffer(writer.get(), Number(value).get(), QRBDoNotWait);
  // Thawed before the check, so the writer is disposed of with the engine running again.
  engine_.thaw();
  EXPECT_EQ(result, QRBErrorBufferFull);
}

TEST_F(ConnectionClasses, EachFailureToConnectHasItsCode) {
  // This process is never started. Its variable exists in the configuration, yet connecting gives
  // the same code as for a process that doesn't exist.
  Must(QRBNewProcess("idle"));
  Must(QRBNewVariable("idle", "level"));
  struct Case {
    std::string url;
    QRBError code;
  };
  const std::vector<Case> cases{
      {R"(\\.\plant\nothing)", QRBErrorItemDoesNotExist},
      {R"(\\.\idle\level)", QRBErrorProcessNotFound},
      {R"(\\.\nowhere\level)", QRBErrorProcessNotFound},
      {R"(\\name.invalid\plant\level)", QRBErrorDnsLookupFailed},
      {"plant level", QRBErrorInvalidNetworkVariableName},
  };
  const auto expectFailure = [](const std::string& url, QRBError code) {
    QRBConnection connection = nullptr;
    // Calls the library directly, because Reader would throw on the failure that is expected here.
    // The handle has to stay null.
    EXPECT_EQ(QRBCreateReader(url.c_str(), nullptr, nullptr, kPatience, nullptr, &connection), code)
        << url;
    EXPECT_EQ(connection, nullptr);
  };
  for (const auto& [url, code] : cases) expectFailure(url, code);
  engine_.stop();
  // The same URL connects in the other tests; only the stopped engine makes it fail.
  expectFailure(kLevel, QRBErrorServiceLookupFailed);
}

TEST_F(ConnectionClasses, AnItemOfTheSystemProcessConnectsAndReadsAsNonexistent) {
  Recorder recorder;
  const Connection subscriber = Subscriber(R"(\\.\system\anything)", &recorder);
  EXPECT_EQ(StatusOf(subscriber), QRBStatusConnected);
  const Data data = recorder.values.next();
  EXPECT_EQ(QualityOf(data.get()).value_or(0) & QRBQualityNonexistent, QRBQualityNonexistent);
}

// Calls back into its buffered subscriber on each arrival: it may ask how many values wait, which
// is all that a callback may do with a connection, and neither dispose of it nor finish.
struct Reentrant {
  struct Calls {
    QRBError countResult;
    uint32_t count;
    QRBError disposeResult;
  };

  // `context` is the Reentrant given at creation. Results are only recorded here and checked on
  // the test's thread. A call that begins after `disposed` is set marks itself as late.
  static void onAvailable(QRBConnection connection, void* context) {
    auto& self = *static_cast<Reentrant*>(context);
    if (self.disposed) self.late = true;
    Calls calls{};
    calls.countResult =
        QRBGetConnectionAttribute(connection, QRBAttributeBufferCount, &calls.count);
    // Has to be refused: the test still owns the handle and disposes of it later.
    calls.disposeResult = QRBDispose(connection);
    // Does nothing here.
    QRBFinish();
    self.calls.add(calls);
  }

  Events<Calls> calls;
  // Atomic, since the test sets it while a callback might still be reading it.
  std::atomic<bool> disposed = false;
  std::atomic<bool> late = false;
};

TEST_F(ConnectionClasses, ACallbackMayAskItsConnectionAndNoneComesAfterItsDisposal) {
  Reentrant reentrant;
  Connection subscriber = Make<Connection>([&](QRBConnection* out) {
    return QRBCreateBufferedSubscriber(kLevel, nullptr, &reentrant, 2000, kPatience, nullptr, out);
  });
  Must(QRBInstallBufferedSubscriberOnDataCallback(subscriber.get(), Reentrant::onAvailable));
  const Connection writer = BufferedWriter(kLevel, 1000);
  for (int value = 1; value <= 1000; ++value) Put(writer, value);
  const Reentrant::Calls calls = reentrant.calls.next();
  EXPECT_EQ(calls.countResult, QRBSuccess);
  // The value that caused the call is already in the buffer, so at least one is counted.
  EXPECT_GE(calls.count, 1U);
  EXPECT_EQ(calls.disposeResult, QRBErrorInCallback);

  // It is still there to dispose of.
  Must(QRBDispose(subscriber.release()));
  // Set only once QRBDispose has returned: callbacks during the disposal are allowed, later ones
  // are not.
  reentrant.disposed = true;
  Must(QRBFlushAllConnections(kPatience));
  // Together with the flush, this gives a stray callback an occasion to come before the check.
  Write(Writer(kLevel), 0);
  EXPECT_FALSE(reentrant.late);
}

}  // namespace
}  // namespace kq::test
