#include <cstdarg>

#include "client/connections/Fixture.h"

namespace kq::test {
namespace {

class Writing : public ScriptedTest {
 protected:
  // Writes, and then has the layer complete writes with these results.
  static QRBError write(Connection& writer, const std::vector<HResult>& completions) {
    const size_t earlier = writer.item->state()->writes.size();
    auto result = InBackground([&] { return QRBWrite(writer.handle, Number(1), kPatient); });
    EXPECT_TRUE(WaitUntil([&] { return writer.item->state()->writes.size() > earlier; }));
    for (const HResult completion : completions) writer.item->completeWrite(completion);
    return result.get();
  }

  static void fill(Connection& writer) {
    for (int i = 0; i < Connection::kBufferSize; ++i)
      ASSERT_EQ(QRBPutDataInBuffer(writer.handle, Number(i), QRBDoNotWait), 0);
  }
};

TEST_F(Writing, EachWriteWaitsForItsOwnCompletion) {
  Connection writer(Writer);
  EXPECT_EQ(QRBWrite(writer.handle, Number(1), 0), QRBErrorTimedOut);
  EXPECT_EQ(QRBWrite(writer.handle, Number(1), QRBDoNotWait), 0);
  EXPECT_EQ(write(writer, {hresult::kOk, hresult::kOk, hresult::kItemAccessDenied}),
            QRBErrorUnexpected);

  EXPECT_EQ(QRBWrite(writer.handle, Number(1), 0), QRBErrorTimedOut);
  EXPECT_EQ(write(writer, {hresult::kFail, hresult::kOk}), 0);
}

TEST_F(Writing, ARefusedWriteIsOwedNoCompletion) {
  Connection writer(Writer);
  EXPECT_EQ(QRBWrite(writer.handle, Number(1), -3), QRBErrorInvalidArgument);
  EXPECT_EQ(QRBWrite(writer.handle, nullptr, -3), QRBErrorInvalidDataHandle);
  writer.item->state()->writeResult = hresult::kDisconnected;
  EXPECT_EQ(QRBWrite(writer.handle, Number(1), QRBWaitForever), QRBErrorDisconnected);
  writer.item->state()->writeResult = hresult::kOk;
  EXPECT_EQ(write(writer, {hresult::kOk}), 0);
}

// A caller's own variadic function, which hands its argument list on to the twin.
QRBError SetThroughList(QRBConnection connection, QRBConnectionAttribute attribute, ...) {
  va_list arguments;
  va_start(arguments, attribute);
  const QRBError result = QRBSetConnectionAttributeV(connection, attribute, arguments);
  va_end(arguments);
  return result;
}

TEST_F(Writing, FlushesAfterEachWriteUnlessToldNotTo) {
  Connection writer(Writer);
  EXPECT_EQ(writer.attribute(QRBAttributeFlushAfterWrite), 1U);
  QRBWrite(writer.handle, Number(1), QRBDoNotWait);
  QRBSetConnectionAttribute(writer.handle, QRBAttributeFlushAfterWrite, 0);
  EXPECT_EQ(writer.attribute(QRBAttributeFlushAfterWrite), 0U);
  QRBWrite(writer.handle, Number(2), QRBDoNotWait);
  EXPECT_EQ(network.flushes(), std::vector<uint32_t>{0});
  EXPECT_TRUE(writer.item->state()->writes == (std::vector{VarData(1.0), VarData(2.0)}));

  EXPECT_EQ(SetThroughList(writer.handle, QRBAttributeFlushAfterWrite, -7), QRBSuccess);
  EXPECT_EQ(writer.attribute(QRBAttributeFlushAfterWrite), 1U);
  QRBWrite(writer.handle, Number(3), QRBDoNotWait);
  EXPECT_EQ(network.flushes(), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(SetThroughList(nullptr, QRBAttributeFlushAfterWrite, 0), QRBErrorInvalidHandle);
}

// The engine may gather the answers to writes that nobody waits for. A put asks for its answer at
// once too, so that its buffer empties as fast as before.
TEST_F(Writing, OnlyWritesThatAreWaitedForOrBufferedAskToBeAnsweredAtOnce) {
  Connection writer(Writer);
  EXPECT_EQ(QRBWrite(writer.handle, Number(1), QRBDoNotWait), 0);
  EXPECT_EQ(writer.item->state()->writesAnsweredAtOnce, 0);
  EXPECT_EQ(write(writer, {hresult::kOk, hresult::kOk}), 0);
  EXPECT_EQ(writer.item->state()->writesAnsweredAtOnce, 1);

  Connection buffered(BufferedWriter);
  ASSERT_EQ(QRBPutDataInBuffer(buffered.handle, Number(1), QRBDoNotWait), 0);
  EXPECT_EQ(buffered.item->state()->writesAnsweredAtOnce, 1);

  // An item that can't gather answers takes every write as one to answer at once.
  network.writesUnawaited = false;
  Connection plain(Writer);
  EXPECT_EQ(QRBWrite(plain.handle, Number(1), QRBDoNotWait), 0);
  EXPECT_EQ(plain.item->state()->writesAnsweredAtOnce, 1);
}

TEST_F(Writing, AFullBufferRefusesOrTimesOut) {
  Connection writer(BufferedWriter);
  fill(writer);
  EXPECT_EQ(QRBPutDataInBuffer(writer.handle, Number(9), QRBDoNotWait), QRBErrorBufferFull);
  EXPECT_EQ(QRBPutDataInBuffer(writer.handle, Number(9), 30), QRBErrorTimedOut);
  EXPECT_EQ(QRBPutDataInBuffer(writer.handle, Number(9), -3), QRBErrorInvalidArgument);
  writer.item->state()->writeResult = hresult::kNetworkError;
  EXPECT_EQ(QRBPutDataInBuffer(writer.handle, Number(9), QRBWaitForever), QRBErrorNetwork);
  writer.item->state()->writeResult = hresult::kOk;
  EXPECT_EQ(writer.item->state()->writes.size(), 3U);

  writer.item->completeWrite();
  EXPECT_EQ(QRBPutDataInBuffer(writer.handle, Number(9), QRBDoNotWait), 0);
  EXPECT_EQ(writer.item->state()->writes.size(), 4U);
}

TEST_F(Writing, AWaitingPutHoldsUpNeitherACallbackNorItsData) {
  Connection writer(BufferedWriter);
  fill(writer);
  const Number data(9);
  auto put = InBackground([&] { return QRBPutDataInBuffer(writer.handle, data, QRBWaitForever); });
  ASSERT_TRUE(WaitUntil([&] { return writer.item->state()->refusedWrites > 4; }));

  EXPECT_EQ(QRBSetScalarDataValue(data, QRBTypeDouble, 10.0), 0);
  writer.inCallback = [&] { EXPECT_EQ(writer.attribute(QRBAttributeBufferCount), 3U); };
  writer.item->changeState(ItemState::Connected);
  writer.inCallback = [] {};

  writer.item->completeWrite(hresult::kReadOnlyItem);
  EXPECT_EQ(put.get(), 0);
  writer.item->completeWrite();
  EXPECT_TRUE(writer.item->state()->writes.back() == VarData(9.0));
  EXPECT_EQ(writer.events(), (Events{"status 2 0", "written -6371", "written 0"}));
}

}  // namespace
}  // namespace kq::test
