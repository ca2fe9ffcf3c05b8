/*
 * Stops, restarts, deletes and recreates what a subscriber is connected to, and follows the
 * subscriber through it. One subscriber handle lives through each test, so the reconnection seen
 * is the library's own work. The recorder queues statuses and values separately, and each expected
 * event has to be taken from its queue before the next can be checked.
 */
#include "system/Fixture.h"

namespace kq::test {
namespace {

// Changes that the configuration functions commit reach the connections that are open.
using ConfigurationChanges = SystemTest;

// True when all bits of `condition` are set, whatever else is. With a condition of 6, a quality of
// 14 passes (14 & 6 is 6) and a quality of 2 doesn't. A missing quality counts as 0.
bool Has(const Data& data, QRBQuality condition) {
  return (QualityOf(data.get()).value_or(0) & condition) == condition;
}

TEST_F(ConfigurationChanges, AStoppedProcessIsLostAndComesBackWithItsInitialValue) {
  Must(QRBSetVariableAttribute("plant", "level", QRBVariableInitialValue, Number(7).get()));
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  EXPECT_EQ(recorder.nextNumber(), 7);

  Must(QRBStopProcess("plant"));
  EXPECT_EQ(recorder.statuses.next(), Lost(QRBErrorProcessShutDown));
  // The loss arrives as a value as well as a status. Left in the queue, it would be what the
  // nextNumber below takes.
  EXPECT_TRUE(Has(recorder.values.next(), QRBQualityProcessFailure));
  EXPECT_EQ(StatusOf(subscriber), QRBStatusDisconnected);

  Must(QRBStartProcess("plant"));
  EXPECT_EQ(recorder.statuses.next(), kConnected);
  // Nobody has written since the start, so this 7 is the initial value again.
  EXPECT_EQ(recorder.nextNumber(), 7);
}

TEST_F(ConfigurationChanges, ADeletedVariableIsLostAndANewOneOfItsNameIsConnected) {
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  Write(Writer(kLevel), 1);
  EXPECT_EQ(recorder.nextNumber(), 1);

  Must(QRBDeleteVariable("plant", "level"));
  EXPECT_EQ(recorder.statuses.next(), Lost(QRBErrorItemDoesNotExist));
  EXPECT_TRUE(Has(recorder.values.next(), QRBQualityNonexistent));

  newVariable("level");
  EXPECT_EQ(recorder.statuses.next(), kConnected);
  // The new variable doesn't inherit the 1 of the deleted one. Its first event is a value without
  // a number, which has to be taken before the 2.
  EXPECT_EQ(recorder.nextQuality(), QRBQualityNoKnownValue);
  Write(Writer(kLevel), 2);
  EXPECT_EQ(recorder.nextNumber(), 2);
}

}  // namespace
}  // namespace kq::test
