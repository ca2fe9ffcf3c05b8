/*
 * Takes the engine away from open connections by killing, restarting or freezing it, and checks
 * what they report, what they keep and how they recover. A killed engine forgets the values
 * written to it, while a frozen one goes on where it stopped once thawed. Statuses and values are
 * queued separately in the Recorder, so a loss and a return are each taken from both queues where
 * the later checks depend on it.
 */
#include "system/Fixture.h"

namespace kq::test {
namespace {

using EngineLoss = SystemTest;

// Passes over the values before it; fails when none comes.
void AwaitNumber(Recorder& recorder, double number) {
  while (recorder.nextNumber() != number) continue;
}

TEST_F(EngineLoss, ConnectionsComeBackWithTheCurrentValueAndQueuedWritesLeaveThen) {
  Recorder subscribed;
  Recorder writes;
  const Connection subscriber = Subscriber(kLevel, &subscribed);
  const Connection writer = Writer(kLevel, &writes);
  const Connection bufferedWriter = BufferedWriter(kLevel, 10);
  Write(writer, 1);
  EXPECT_EQ(subscribed.nextNumber(), 1);

  engine_.kill();
  const StatusChange lost = subscribed.statuses.next();
  EXPECT_EQ(lost.first, QRBStatusDisconnected);
  // Only the sign is checked, so any error code will do as the reason for the loss.
  EXPECT_LT(lost.second, 0);
  EXPECT_EQ(writes.statuses.next().first, QRBStatusDisconnected);
  EXPECT_EQ(StatusOf(subscriber), QRBStatusDisconnected);
  // The loss puts a value in the queue too. It is taken here so that it isn't mistaken for a
  // number later.
  const Data lostValue = subscribed.values.next();
  EXPECT_EQ(QualityOf(lostValue.get()).value_or(0) & QRBQualityDisconnected,
            QRBQualityDisconnected);
  // A plain write fails while the connection is lost, whereas the buffered writer below accepts
  // its value and keeps it until the engine is back.
  EXPECT_LT(QRBWrite(writer.get(), Number(2).get(), kPatience), 0);
  Put(bufferedWriter, 3);

  // A new engine starts without values; the queued write gives it one.
  engine_.start();
  EXPECT_EQ(subscribed.statuses.next(), kConnected);
  EXPECT_EQ(writes.statuses.next(), kConnected);
  AwaitNumber(subscribed, 3);
  Write(writer, 4);
  EXPECT_EQ(subscribed.nextNumber(), 4);
  EXPECT_EQ(StatusOf(subscriber), QRBStatusConnected);
}

TEST_F(EngineLoss, ASubscriberGetsTheCurrentValueOfTheNewEngine) {
  // Part of the configuration, so it survives the restart; the 1 written later doesn't, and the
  // subscriber ends with 7 again.
  Must(QRBSetVariableAttribute("plant", "level", QRBVariableInitialValue, Number(7).get()));
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  EXPECT_EQ(recorder.nextNumber(), 7);
  Write(Writer(kLevel), 1);
  EXPECT_EQ(recorder.nextNumber(), 1);

  engine_.restart();
  EXPECT_EQ(recorder.statuses.next().first, QRBStatusDisconnected);
  EXPECT_EQ(recorder.statuses.next(), kConnected);
  // After the notice of the loss.
  recorder.values.next();
  EXPECT_EQ(recorder.nextNumber(), 7);
}

TEST_F(EngineLoss, WaitsOnAFrozenEngineEndInTimeAndTheWritesArriveLater) {
  const Connection writer = Writer(kLevel);
  const Connection reader = Reader(kLevel);
  Write(writer, 1);
  EXPECT_EQ(NumberOf(Read(reader).get()), 1);

  engine_.freeze();
  constexpr int32_t kShortly = 100;
  // Timing out doesn't withdraw the write: the last line of the test reads this 2.
  EXPECT_EQ(QRBWrite(writer.get(), Number(2).get(), kShortly), QRBErrorTimedOut);
  EXPECT_EQ(QRBFlushAllConnections(kShortly), QRBErrorTimedOut);
  // The reader has already given the 1, so without a newer value it has nothing to return.
  EXPECT_EQ(Read(reader, kShortly), nullptr);
  engine_.thaw();
  Must(QRBFlushAllConnections(kPatience));
  EXPECT_EQ(NumberOf(Read(reader).get()), 2);
}

TEST_F(EngineLoss, AConnectThatTimesOutHearsNothingOfTheLateAnswer) {
  // Connected before the freeze, since connecting would time out during it.
  const Connection writer = Writer(kLevel);
  engine_.freeze();
  // Each recorder is gone at the end of its pass, while the engine has yet to answer the request.
  // A callback from a late answer would therefore reach a destroyed object.
  for (int attempt = 0; attempt < 10; ++attempt) {
    Recorder recorder;
    QRBConnection connection = nullptr;
    EXPECT_EQ(QRBCreateSubscriber(kLevel, Recorder::onData, Recorder::onStatus, &recorder, 50,
                                  nullptr, &connection),
              QRBErrorTimedOut);
    EXPECT_EQ(connection, nullptr);
  }
  // The engine now answers them all, and takes a write.
  engine_.thaw();
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  Write(writer, 1);
  EXPECT_EQ(recorder.nextNumber(), 1);
}

TEST_F(EngineLoss, ConnectionsAndTheLibraryMayGoWhileTheEngineIsAway) {
  Recorder recorder;
  Connection subscriber = Subscriber(kLevel, &recorder);
  Connection writer = BufferedWriter(kLevel, 10);
  engine_.kill();
  EXPECT_EQ(recorder.statuses.next().first, QRBStatusDisconnected);
  Put(writer, 1);
  subscriber.reset();
  // It gives the queued write a short time, then gives up on it and disposes of the writer.
  QRBFinish();
  // QRBFinish has already disposed of this connection, so the handle is let go without a second
  // disposal.
  writer.release();

  engine_.start();
  Recorder again;
  // Connecting again after QRBFinish has to work without any other preparation.
  const Connection renewed = Subscriber(kLevel, &again);
  Write(Writer(kLevel), 2);
  EXPECT_EQ(again.nextNumber(), 2);
  // The first subscriber was disposed of while the engine was away, so the engine's return must
  // not be reported to it.
  EXPECT_EQ(recorder.statuses.size(), 0U);
}

// The engine sends a heartbeat each second, and the layer gives up after six without.
TEST_F(EngineLoss, AFrozenEngineIsLostWithinTenSeconds) {
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  const Connection writer = Writer(kLevel);
  Write(writer, 1);
  EXPECT_EQ(recorder.nextNumber(), 1);

  engine_.freeze();
  // Six seconds without a heartbeat come first, so the limit of ten leaves some margin.
  constexpr std::chrono::seconds kNoticed{10};
  EXPECT_TRUE(WaitUntil([&] { return StatusOf(subscriber) == QRBStatusDisconnected; }, kNoticed));
  EXPECT_EQ(recorder.statuses.next(), Lost(QRBErrorDisconnected));
  engine_.thaw();
  EXPECT_EQ(recorder.statuses.next(), kConnected);
  // The writer has no recorder and returns independently of the subscriber, so its status is
  // polled. A write before that would fail.
  ASSERT_TRUE(WaitUntil([&] { return StatusOf(writer) == QRBStatusConnected; }));
  Write(writer, 2);
  // Skips whatever the loss and the reconnection have put in the queue before the 2.
  AwaitNumber(recorder, 2);
}

}  // namespace
}  // namespace kq::test
