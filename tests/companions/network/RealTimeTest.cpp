/*
 * Tests the real-time layer over real sockets, with a scripted engine at the other end. The layer
 * reports to a journal, which turns notifications into lines of text on the thread that brings
 * them; the test's thread takes the lines out under a mutex and compares them in order. A test
 * usually creates an item, which makes the layer dial, then accepts the link and answers the
 * item's Open, and from there on sends updates or reads writes. The identifier from that Open is
 * kept in the fixture, and later messages to the item are addressed with it.
 */
#include "interfaces/RealTime.h"

#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "companions/network/ScriptedEngine.h"
#include "interfaces/Sockets.h"
#include "kq/vel/flex/FlexData.h"
#include "kq/vel/osdep/HostName.h"
#include "kq/vel/osdep/RegKey.h"
#include "network/wire/Settings.h"
#include "network/wire/ValueFrame.h"
#include "quarn/hxstatic/DataQuality.h"
#include "support/Bytes.h"

namespace kq::net {
namespace {

using wire::Fault;
using Lines = std::vector<std::string>;

constexpr uint16_t kSubscriber = ItemRequest::Deliver;
// With WriteCompletion each answered or lost write adds a "written" line. The tests that ask for
// Write alone therefore expect no such lines.
constexpr uint16_t kWriter = ItemRequest::Write | ItemRequest::WriteCompletion;
constexpr uint32_t kPatience = std::chrono::milliseconds(test::kDeadline).count();

// Results are cast to uint32_t before they come here, so that a failure prints as eight digits,
// such as 8abc0011, without an extended sign in front.
std::string Hex(uint64_t number) { return (testing::Message() << std::hex << number).GetString(); }

// More than the system's buffers take, so neither it nor what follows leaves until the peer reads.
VarData LargeValue() {
  const test::Bytes bytes(48 << 20, 1);
  return VarData::newRaw(bytes.data(), bytes.size());
}

// Writes each notification down as a line.
class Journal final : public ComObject<IQuarnRealTimeReceiver3> {
 public:
  void OnNotify(void*) override {}
  void OnItemAcknowledged(void*, uint64_t) override { add("acknowledged"); }
  void OnItemStateChanged(void*, uint32_t state, HResult result, uint32_t) override {
    add("state " + std::to_string(state) + " " + Hex(static_cast<uint32_t>(result)));
  }
  void OnWriteComplete(void*, uint64_t, HResult result) override {
    add("written " + Hex(static_cast<uint32_t>(result)));
  }
  void OnDataUpdate(void*, uint32_t present, const VarData* value, uint64_t quality, uint32_t,
                    const vel::AbsTime*) override {
    // A value is written as a whole number, so 5.0 gives "value 5". Without one the line shows the
    // quality, which is how a failure reaches a subscriber.
    add(present & Present::Value ? "value " + std::to_string(value->toInt32())
                                 : "quality " + Hex(quality));
    // Called after the line is in the journal and its mutex is free again, so a test can see the
    // line while this call still blocks, and the call may lead to further notifications.
    if (duringUpdate) duringUpdate();
  }

  // The next `count` lines, or those that have come by the deadline.
  Lines next(size_t count) {
    // Kept outside the lambda, so lines that come between two polls add up. If the deadline
    // passes, the shorter list goes back, and the caller's comparison shows what did arrive.
    Lines taken;
    std::ignore = test::WaitUntil([&] {
      const std::lock_guard lock(mutex_);
      for (; taken.size() < count && !lines_.empty(); lines_.pop_front())
        taken.push_back(lines_.front());
      return taken.size() == count;
    });
    return taken;
  }
  // What has come so far.
  Lines taken() {
    // Copies the lines and leaves them in place, unlike next().
    const std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
  }

  // Runs on the notifying thread. Set it before the engine sends an update, since no lock guards
  // the function itself.
  std::function<void()> duringUpdate;

 private:
  void add(std::string line) {
    const std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }

  std::mutex mutex_;
  std::deque<std::string> lines_;
};

class RealTimeLayer : public testing::Test {
 protected:
  using Item = ComPtr<IQuarnRealTimeItem>;

  void SetUp() override {
    StartQuarnSockets();
    ComPtr<IUnknown> object;
    ASSERT_TRUE(NewQuarnRealTime(0, journal_.get(), object.put()));
    ASSERT_EQ(Query(*object, layer_), hresult::kOk);
  }
  // Comes before the fixture's members are destroyed, so the journal is still there for whatever
  // the service reports as it stops. In the tests that stop the service themselves this is a
  // second call.
  void TearDown() override { StopQuarnSockets(); }

  Item create(uint16_t access, uint32_t bufferSize = 0, const char16_t* url = uR"(\\.\p\v)") {
    // Both fields are named in the mask, so a buffer size of 0 is a request for none and not a
    // field left out.
    const ItemRequest request{.mask = ItemRequest::Access | ItemRequest::BufferSize,
                              .access = access,
                              .bufferSize = bufferSize};
    ComPtr<IUnknown> object;
    Item item;
    // A refused creation leaves the item empty, which a test can check as false.
    if (Succeeded(layer_->createItem(url, nullptr, &request, object.put()))) Query(*object, item);
    return item;
  }

  // Takes a connection, and opens its one item.
  void open() {
    // The layer dials once an item exists, so create() has to come first. The item's Open is read
    // before the answer, because the answer needs its identifier.
    engine_.accept();
    id_ = engine_.expect<wire::Open>().item;
    engine_.peer().send(wire::Status{id_, Fault::None});
    expect({"acknowledged", "state 17 0"});
  }

  void update(double value, wire::Epoch epoch = 0) {
    // The number serves as the time stamp too, so a greater value is also a later one. The epoch
    // is 0 until delivery is switched off and on again; afterwards the test has to pass the new
    // one.
    engine_.peer().send(wire::Update{id_, epoch, 0, vel::AbsTime(value), {}}, VarData(value));
  }
  // Takes as many lines as it is given and leaves later ones, so a surplus line shows in the next
  // call or not at all.
  void expect(const Lines& lines) { EXPECT_EQ(journal_->next(lines.size()), lines); }
  // Bytes that hold no value make value() throw, which fails the test.
  VarData nextWritten() { return wire::DecodeValue(engine_.expect<wire::Write>().value).value(); }

  static HResult write(const Item& item, double number) {
    const VarData value(number);
    // Goes through the interface for writes that nobody waits for, whereas the item's own write()
    // also asks the engine for its answer.
    return unawaited(item)->writeUnawaited(&value);
  }
  static ComPtr<IQuarnRealTimeUnawaitedWrite> unawaited(const Item& item) {
    ComPtr<IQuarnRealTimeUnawaitedWrite> writer;
    EXPECT_EQ(Query(*item, writer), hresult::kOk);
    return writer;
  }
  static void setAccess(const Item& item, uint16_t access) {
    const ItemRequest request{.mask = ItemRequest::Access, .access = access};
    // A failure here leaves this helper alone, and the test goes on.
    ASSERT_EQ(item->setRequest(&request), hresult::kOk);
  }

  test::ScriptedEngine engine_;
  // Declared before the layer, so that it is destroyed after it.
  ComPtr<Journal> journal_ = MakeComObject<Journal>();
  ComPtr<IQuarnRealTime> layer_;
  wire::ItemId id_ = 0;
};

TEST_F(RealTimeLayer, ItemsOnThisMachineShareOneConnection) {
  // Gives this machine the name "rig", which the item for "RIG" then meets in another case. The
  // system's own host name has to lead to the same place as well.
  vel::osdep::RegKey(vel::osdep::RegKey::LocalMachine, u"Quarn", false, true)
      .setString(u"MachineName", u"rig");
  vel::WideString systemName;
  ASSERT_TRUE(vel::osdep::GetHostNameRaw(systemName, false));
  std::vector<Item> items;
  for (const vel::WideString& machine :
       {vel::WideString(u"."), vel::WideString(u"LocalHost"), vel::WideString(u"RIG"), systemName})
    items.push_back(create(kSubscriber, 0, (uR"(\\)" + machine + uR"(\p\v)").c_str()));
  // A single accept serves all four items. Were one of them to get a link of its own, its Open
  // would be missing from this one.
  engine_.accept();
  // A set, so that two items with the same identifier would make it smaller than the list of
  // items.
  std::set<wire::ItemId> opened;
  for (size_t i = 0; i < items.size(); ++i) opened.insert(engine_.expect<wire::Open>().item);
  EXPECT_EQ(opened.size(), items.size());
  // An empty part in the path is refused on creation, before anything is dialled.
  EXPECT_FALSE(create(kSubscriber, 0, uR"(\\host\p\\v)"));
}

TEST_F(RealTimeLayer, NothingListeningGivesItsQualityFirst) {
  engine_.stopListening();
  const Item item = create(kSubscriber);
  // A subscriber learns of the failure twice, first as a quality in place of a value and then as a
  // state.
  expect({"quality 100000", "state 18 8abc0011"});
}

TEST_F(RealTimeLayer, ReconnectsAfterGarbageAndAnnouncesTheCurrentValue) {
  const Item item = create(kSubscriber);
  open();
  // These four bytes decode to no value, and the layer gives up the link rather than just the
  // update.
  engine_.peer().send(wire::Update{id_, 0, 0, {}, test::FromHex("FFFFFFFF")});
  expect({"quality 200000", "state 18 8abc0001"});

  // The layer dials again unasked, and opens the item under the identifier it had, so id_ still
  // fits.
  engine_.accept();
  engine_.expect<wire::Open>();
  // Sent ahead of the answer on purpose: the value is held back until the item is connected and
  // then follows the state.
  update(5);
  engine_.peer().send(wire::Status{id_, Fault::None});
  expect({"acknowledged", "state 17 0", "value 5"});
}

// A large FlexData is received into storage of its own, in whatever pieces its bytes come; a broken
// one ends the connection as any bytes that hold no value do.
TEST_F(RealTimeLayer, ALargeArrayArrivesWholeAndABrokenOneEndsTheConnection) {
  const Item item = create(kSubscriber);
  open();
  constexpr uint32_t kCount = 300'000;
  std::vector<double> numbers(kCount);
  // Gives 0.5, 1.5 and so on up to 299999.5, in all 2,400,000 bytes, with no two elements alike,
  // so a piece that is lost or out of place shows in the comparison.
  std::iota(numbers.begin(), numbers.end(), 0.5);
  vel::Vector<uint32_t> dimensions;
  dimensions.push_back(kCount);
  vel::FlexData flexData;
  flexData.setNumericArray(vel::FdTypeCode::Double, dimensions, numbers.data(),
                           numbers.data() + kCount);
  const VarData array(flexData);
  engine_.peer().send(wire::Update{id_, 0, 0, vel::AbsTime(1), {}}, array);
  expect({"value 0"});
  VarData received;
  // The journal's line holds no more than one number, so the whole array is read from the item.
  ASSERT_EQ(item->read(nullptr, &received, nullptr, nullptr, nullptr, nullptr), hresult::kOk);
  EXPECT_TRUE(received == array);

  const wire::OutgoingValue outgoing(array);
  // A full copy of the right encoding, so that its length is right and the type code is the one
  // thing wrong.
  test::Bytes broken(outgoing.size());
  outgoing.encode(broken);
  // The FlexData's type code, after the value's type word and the FlexData's length: none has it.
  broken[2 * sizeof(uint32_t)] = 0xFF;
  broken[2 * sizeof(uint32_t) + 1] = 0xFF;
  engine_.peer().send(wire::Update{id_, 0, 0, vel::AbsTime(2), broken});
  expect({"quality 200000", "state 18 8abc0001"});
}

// A good answer doesn't make up for the failure that follows it.
TEST_F(RealTimeLayer, AnEngineThatFailsEachLinkAtOnceIsDialledNoMoreOftenThanTheBackOffAllows) {
  using namespace std::chrono;
  // The waits of 20, 40, ... 640 ms, then 1 s, add up to more than 3 s after the eighth attempt.
  constexpr auto kWindow = 3s;
  // With the first attempt at 0 s, the waits put the eighth at 20 + 40 + 80 + 160 + 320 + 640 +
  // 1000 = 2260 ms at the earliest, and the ninth at 3260 ms, past the window.
  constexpr int kMostAttempts = 8;
  const auto end = steady_clock::now() + kWindow;
  const Item item = create(kSubscriber);
  int attempts = 0;
  // Waits no longer than what is left of the window. The time left may already be negative, and
  // max() turns it into a wait of zero.
  for (; engine_.accept(std::max(duration_cast<milliseconds>(end - steady_clock::now()), 0ms));
       ++attempts) {
    // The good answer comes first, as it could tempt the layer to start its waits anew. The end of
    // a listing that nobody asked for then breaks the link.
    engine_.peer().send(wire::Status{engine_.expect<wire::Open>().item, Fault::None});
    engine_.peer().send(wire::BrowseEnd{});
  }
  // Without an attempt the upper limit would hold for nothing.
  EXPECT_GE(attempts, 1);
  EXPECT_LE(attempts, kMostAttempts);
}

TEST_F(RealTimeLayer, EachFailureGivesItsQualityFirstAndTheStateAgrees) {
  // Writes the state as the journal does, so the two can be compared as text. The error starts as
  // kUnexpected, which would show if getState left it alone.
  const auto stateOf = [](const Item& item) {
    uint32_t state = 0;
    HResult error = hresult::kUnexpected;
    EXPECT_EQ(item->getState(&state, &error, nullptr), hresult::kOk);
    return "state " + std::to_string(state) + " " + Hex(static_cast<uint32_t>(error));
  };
  // The three faults each concern one item: the link stays up, and the writer in the last row
  // still opens over it.
  const std::tuple<uint16_t, Fault, Lines> faults[] = {
      {kSubscriber, Fault::NoSuchVariable, {"quality 20", "state 18 8abc0052"}},
      {kSubscriber, Fault::ProcessNotRunning, {"quality 400000", "state 18 8abc0063"}},
      {kSubscriber, Fault::AccessDenied, {"quality 1000000", "state 18 8abc0064"}},
      {kWriter, Fault::None, {"acknowledged", "state 17 0"}},
  };
  std::vector<Item> items;
  for (const auto& [access, fault, lines] : faults) {
    items.push_back(create(access));
    // The engine hasn't answered this item's Open yet, so it is still connecting.
    EXPECT_EQ(stateOf(items.back()), "state 16 0");
    // The later items use the link that the first one brought about.
    if (items.size() == 1) engine_.accept();
    engine_.peer().send(wire::Status{engine_.expect<wire::Open>().item, fault});
    expect(lines);
    EXPECT_EQ(stateOf(items.back()), lines.back());
  }

  const Item unknown = create(kSubscriber, 0, uR"(\\no-such-machine.invalid\p\v)");
  expect({"quality 40000", "state 18 8abc0008"});
  EXPECT_EQ(stateOf(unknown), "state 18 8abc0008");

  // Switched on again, delivery repeats the failure, since no engine sends a value.
  for (const Item* item : {&std::as_const(items.front()), &unknown}) {
    setAccess(*item, 0);
    setAccess(*item, kSubscriber);
  }
  // Only the qualities come again; the states haven't changed and bring no lines.
  expect({"quality 20", "quality 40000"});
}

// Connecting, connected and failed.
TEST_F(RealTimeLayer, RequestsTouchOnlyTheFieldsInTheirMaskInEveryState) {
  constexpr uint16_t kAccess = kSubscriber | ItemRequest::BufferedRead;
  const Item item = create(kAccess, 5);
  const auto check = [&](uint32_t bufferSize) {
    // The size is outside the mask, so its 99 must come back untouched. The second request turns
    // this round and puts 99 in the access.
    ItemRequest request{.mask = ItemRequest::Access, .access = 0, .bufferSize = 99};
    ASSERT_EQ(item->getRequest(&request), hresult::kOk);
    EXPECT_EQ(request.access, kAccess);
    EXPECT_EQ(request.bufferSize, 99U);
    request = {.mask = ItemRequest::BufferSize, .access = 99, .bufferSize = 0};
    ASSERT_EQ(item->getRequest(&request), hresult::kOk);
    EXPECT_EQ(request.access, 99);
    EXPECT_EQ(request.bufferSize, bufferSize);
  };
  const auto resize = [&](uint32_t bufferSize) {
    // The access of 0 isn't in the mask. If it were taken over, delivery would stop, and check()
    // would no longer find kAccess.
    const ItemRequest request{
        .mask = ItemRequest::BufferSize, .access = 0, .bufferSize = bufferSize};
    ASSERT_EQ(item->setRequest(&request), hresult::kOk);
    check(bufferSize);
  };
  // Checked before the engine has accepted, then again after open() and after the link is lost,
  // with another size each time so that an old one can't pass for the new.
  check(5);
  resize(4);
  open();
  resize(3);
  engine_.hangUp();
  expect({"quality 200000", "state 18 8abc0010"});
  resize(2);
}

TEST_F(RealTimeLayer, ANotificationMayCallBackIntoItsItemAndReleaseIt) {
  std::mutex mutex;  // Hands the item to the notifying thread.
  Item item;
  Lines reads;
  std::promise<void> released;
  journal_->duringUpdate = [&] {
    const std::lock_guard lock(mutex);
    VarData value;
    EXPECT_EQ(item->read(nullptr, &value, nullptr, nullptr, nullptr, nullptr), hresult::kOk);
    reads.push_back("read " + std::to_string(value.toInt32()));
    // Asks for what the item already has, from within its own notification. The engine gets the
    // SetDelivery that is expected below.
    if (value.toInt32() == 1) setAccess(item, kSubscriber);
    if (value.toInt32() != 2) return;
    // Releases the item while its own notification runs, so the release must not wait for that one
    // to end. A third notification would use the empty pointer above.
    item.reset();
    released.set_value();
  };
  {
    const std::lock_guard lock(mutex);
    item = create(kSubscriber);
  }
  open();
  // All three may have arrived before the release, and still the third must not be reported.
  for (double value : {1, 2, 3}) update(value);

  // Also orders the threads: what the callback wrote to `reads` comes before set_value(), so it
  // can be read here without the mutex.
  ASSERT_EQ(released.get_future().wait_for(test::kDeadline), std::future_status::ready);
  EXPECT_EQ(reads, (Lines{"read 1", "read 2"}));
  EXPECT_TRUE(engine_.expect<wire::SetDelivery>().deliver);
  // Its last item gone, the link hangs up, and nothing more can come.
  EXPECT_FALSE(engine_.next());
  EXPECT_TRUE(engine_.peer().ended());
  EXPECT_EQ(journal_->taken(), (Lines{"value 1", "value 2"}));
}

// Time in callbacks doesn't count as silence, however long it is.
TEST_F(RealTimeLayer, ASilentEngineIsGivenUpWithinTenSecondsButASlowCallbackIsNot) {
  // Two intervals more than the missed heartbeats that are allowed, so the sleep alone would end
  // the link if it counted as silence.
  constexpr auto kLongerThanAnySilence =
      wire::kHeartbeatInterval * (wire::kMissedHeartbeatLimit + 2);
  std::atomic<bool> hasSlept = false;
  journal_->duringUpdate = [&] {
    // exchange() gives false the first time alone, so the second update isn't held up.
    if (!hasSlept.exchange(true)) std::this_thread::sleep_for(kLongerThanAnySilence);
  };
  const Item item = create(kSubscriber);
  open();
  update(1);
  // The line is written before the callback sleeps, so the heartbeat and the second update are
  // sent while the layer's callback is still busy.
  expect({"value 1"});
  engine_.peer().send(wire::Heartbeat());
  update(2);
  expect({"value 2"});

  const auto silenceBegan = std::chrono::steady_clock::now();
  expect({"quality 200000", "state 18 8abc0010"});
  EXPECT_LT(std::chrono::steady_clock::now() - silenceBegan, std::chrono::seconds(10));
  engine_.accept();
  // The item keeps its identifier on the new link.
  EXPECT_EQ(engine_.expect<wire::Open>().item, id_);
}

TEST_F(RealTimeLayer, DropsValuesFromBeforeDeliveryWasLastSwitchedOn) {
  const Item item = create(kSubscriber);
  open();
  setAccess(item, 0);
  setAccess(item, kSubscriber);
  EXPECT_FALSE(engine_.expect<wire::SetDelivery>().deliver);
  // Switching off and on sends two messages, and the epoch that counts is the one in the second.
  const wire::Epoch epoch = engine_.expect<wire::SetDelivery>().epoch;
  // Carries epoch 0, as if it had been on its way when delivery was switched off. It has to leave
  // no line, so the first one to come is "value 2".
  update(1);
  update(2, epoch);
  expect({"value 2"});
}

TEST_F(RealTimeLayer, AReadBufferHoldsTheCurrentValueBeforeTheItemIsConnected) {
  const Item item = create(kSubscriber | ItemRequest::BufferedRead, 4);
  engine_.accept();
  id_ = engine_.expect<wire::Open>().item;
  update(7);
  // Nothing is reported while the item is connecting, so the buffer's own count is what shows that
  // the value has arrived.
  ASSERT_TRUE(test::WaitUntil([&] {
    BufferStatus status;
    return Succeeded(item->getBufferStatus(ItemBuffer::Read, &status)) && status.held == 1;
  }));
  uint32_t state = 0;
  ASSERT_EQ(item->getState(&state, nullptr, nullptr), hresult::kOk);
  EXPECT_EQ(state, ItemState::Connecting);
  VarData value;
  EXPECT_EQ(item->read(nullptr, &value, nullptr, nullptr, nullptr, nullptr), hresult::kOk);
  EXPECT_EQ(value.toInt32(), 7);

  engine_.peer().send(wire::Status{id_, Fault::None});
  // The value is announced although it has been read already: reading takes it from the buffer,
  // but not from what the new connection reports.
  expect({"acknowledged", "state 17 0", "value 7"});
}

TEST_F(RealTimeLayer, AFullReadBufferDropsItsOldestAndSaysSo) {
  // With room for two, the 3 pushes out the 1. The next read gives 2 with the overflow in its
  // quality, the one after gives a good 3, and a further read repeats 3 as no new value. The
  // notifications still cover all three.
  const Item item = create(kSubscriber | ItemRequest::BufferedRead, 2);
  open();
  for (double value : {1, 2, 3}) update(value);
  expect({"value 1", "value 2", "value 3"});

  const std::tuple<HResult, double, uint64_t> reads[] = {
      {hresult::kOk, 2, DataQuality::ClientReadBufferOverflowed},
      {hresult::kOk, 3, DataQuality::Good},
      {hresult::kNoNewValue, 3, DataQuality::Good}};
  for (const auto& expected : reads) {
    VarData value;
    uint64_t quality = 0;
    const HResult result = item->read(nullptr, &value, &quality, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::tuple(result, value.toDouble(), quality), expected);
  }
}

TEST_F(RealTimeLayer, ReleaseWaitsForTheRunningNotificationWhichHoldsUpNoWrite) {
  std::promise<void> proceed;
  // Shared, because std::function needs a callable that can be copied and a plain future can't be.
  journal_->duringUpdate = [gate = proceed.get_future().share()] { gate.wait(); };
  Item item = create(kSubscriber | ItemRequest::Write);
  open();
  update(1);
  expect({"value 1"});

  const VarData large = LargeValue();
  // Fills the system's buffers, so the thousand writes after it have to queue in the layer while
  // the callback is held.
  unawaited(item)->writeUnawaited(&large);
  for (int i = 0; i < 1000; ++i) write(item, i);
  // Read before the gate opens: if the writes needed the notifying thread, they wouldn't arrive.
  EXPECT_TRUE(nextWritten() == large);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(nextWritten().toInt32(), i);

  auto release = std::async(std::launch::async, [&] { item.reset(); });
  // Still waiting after 50 ms, since the callback hasn't returned. The gate may open only after
  // this check.
  EXPECT_EQ(release.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  proceed.set_value();
  release.get();
  // The large value and the thousand numbers make 1001 writes, answered by one message.
  engine_.peer().send(wire::WritesDone{1001, Fault::None});
  EXPECT_EQ(layer_->flush(kPatience), hresult::kOk);
}

TEST_F(RealTimeLayer, FlushReportsATimeOutAndEachLossOnce) {
  const Item item = create(kWriter);
  open();
  for (double value : {1, 2, 3}) ASSERT_EQ(write(item, value), hresult::kOk);
  // The engine has answered none of the three, so a wait of 1 ms runs out.
  EXPECT_EQ(layer_->flush(1), hresult::kTimedOut);

  engine_.peer().send(wire::WritesDone{1, Fault::None});
  // An answer covers the oldest writes still open: the first succeeds, the second is denied, and
  // the third is lost with the link below.
  engine_.peer().send(wire::WritesDone{1, Fault::AccessDenied});
  expect({"written 0", "written 8abc0064"});
  engine_.hangUp();
  expect({"written 8abc0010", "state 18 8abc0010"});

  // The item has no write buffer, so without a link the write fails at once.
  EXPECT_EQ(write(item, 4), hresult::kDisconnected);
  // Without a wait the loss isn't reported, and it isn't used up either: the next flush gives it,
  // and the one after that is clean of it.
  EXPECT_EQ(layer_->flush(IQuarnRealTime::kNoWait), hresult::kOk);
  EXPECT_EQ(layer_->flush(kPatience), hresult::kDisconnected);
  EXPECT_EQ(layer_->flush(kPatience), hresult::kOk);
}

// The engine may gather the answers to writes that nobody waits for: a write that is waited for,
// and a flush, ask for them at once.
TEST_F(RealTimeLayer, AnAwaitedWriteAndAFlushAskForTheAnswersAtOnce) {
  const Item item = create(kWriter);
  open();
  for (double value : {1, 2}) ASSERT_EQ(write(item, value), hresult::kOk);
  const VarData awaited(3.0);
  ASSERT_EQ(item->write(&awaited), hresult::kOk);
  for (double value : {1, 2, 3}) EXPECT_EQ(nextWritten().toDouble(), value);
  // No request came ahead of the three values, so the two unawaited writes asked for nothing. The
  // request follows the awaited one.
  EXPECT_EQ(engine_.answerRequests(), 0);
  EXPECT_TRUE(engine_.nextAsksForAnswers());
  // One count of 3 answers the writes together, and each still gets its own line.
  engine_.peer().send(wire::WritesDone{3, Fault::None});
  expect({"written 0", "written 0", "written 0"});

  ASSERT_EQ(write(item, 4), hresult::kOk);
  // On another thread, since it returns only after the answer that this thread sends below.
  auto flush = std::async(std::launch::async, [&] { return layer_->flush(kPatience); });
  EXPECT_EQ(nextWritten().toDouble(), 4);
  EXPECT_EQ(engine_.answerRequests(), 0);
  EXPECT_TRUE(engine_.nextAsksForAnswers());
  engine_.peer().send(wire::WritesDone{1, Fault::None});
  EXPECT_EQ(flush.get(), hresult::kOk);
}

// The engines answer a request only once every engine has one: a flush that waited for one engine's
// answers before it asked the next would keep the others waiting for their timers. Both links lead
// to the scripted engine, the second through another address of this machine.
TEST_F(RealTimeLayer, AFlushAsksEveryEngineBeforeItWaitsForAny) {
  std::vector<Item> items;
  for (const char16_t* url : {uR"(\\.\p\v)", uR"(\\127.0.0.2\p\v)"}) {
    items.push_back(create(kWriter, 0, url));
    // The first link is accepted as usual and the second beside it, so that both stay open.
    items.size() == 1 ? engine_.accept() : engine_.acceptAnother();
    const wire::ItemId id = engine_.expect<wire::Open>().item;
    engine_.peer().send(wire::Status{id, Fault::None});
    expect({"acknowledged", "state 17 0"});
    ASSERT_EQ(write(items.back(), 1), hresult::kOk);
    EXPECT_EQ(nextWritten().toDouble(), 1);
  }

  auto flush = std::async(std::launch::async, [&] { return layer_->flush(kPatience); });
  EXPECT_TRUE(engine_.nextAsksForAnswers());
  engine_.switchPeers();
  // No engine has answered yet, so a flush that waited for the first one would never send this
  // request.
  EXPECT_TRUE(engine_.nextAsksForAnswers());
  // Switches twice, so each engine answers its one write and the first peer is the current one
  // again.
  for (int i = 0; i < 2; ++i, engine_.switchPeers())
    engine_.peer().send(wire::WritesDone{1, Fault::None});
  EXPECT_EQ(flush.get(), hresult::kOk);
  expect({"written 0", "written 0"});
}

TEST_F(RealTimeLayer, UnsentValuesWaitInTheBufferAndOutliveTheItem) {
  Item item = create(ItemRequest::Write, 3);
  open();
  const VarData large = LargeValue();
  // The peer doesn't read it, so it can't have left in full and still holds its place in the
  // buffer. With the 2 and the 3 it fills all three places, and the 4 is refused.
  ASSERT_EQ(unawaited(item)->writeUnawaited(&large), hresult::kOk);
  ASSERT_EQ(write(item, 2), hresult::kOk);
  engine_.hangUp();
  expect({"state 18 8abc0010"});
  ASSERT_EQ(write(item, 3), hresult::kOk);
  EXPECT_EQ(write(item, 4), hresult::kBufferFull);
  // The layer keeps the values of a released item, and dials and opens it again to bring them to
  // the engine.
  item.reset();

  engine_.accept();
  engine_.peer().send(wire::Status{engine_.expect<wire::Open>().item, Fault::None});
  // Sent again from its beginning, since part of it may have gone out over the lost link.
  EXPECT_TRUE(nextWritten() == large);
  EXPECT_EQ(nextWritten().toDouble(), 2);
  EXPECT_EQ(nextWritten().toDouble(), 3);
  engine_.peer().send(wire::WritesDone{3, Fault::None});
  EXPECT_EQ(layer_->flush(kPatience), hresult::kOk);
}

// One too large to send, and one that is small in memory and on the wire but that no receiver may
// be made to build: each is refused, and nothing of it is sent or waits for an answer.
TEST_F(RealTimeLayer, RefusesAValueBeyondEitherLimitAndWritesOnAsBefore) {
  // The raw bytes alone use up the limit, so whatever the encoding adds takes the value past it.
  const test::Bytes bytes(wire::kMaxValueSize);
  // Copies of one Vector of empty Dictionaries, which a receiver would each build anew.
  constexpr uint32_t kInner = 2048;
  VarData inner;
  for (uint32_t index = 0; index < kInner; ++index)
    inner.setElement(index, VarData::newDictionary());
  const wire::OutgoingValue one(inner);
  test::Bytes innerBytes(one.size());
  // Encoded once to learn what a single copy costs its receiver.
  one.encode(innerBytes);
  VarData copies;
  // The `<=` adds one copy to the rounded quotient, so the sum is always past the limit. With a
  // limit of 100 and a cost of 30 the quotient is 3, the indices run from 0 to 3, and four copies
  // cost 120.
  for (uint64_t index = 0; index <= wire::kMaxDecodedSize / wire::DecodedSize(innerBytes).value();
       ++index)
    copies.setElement(static_cast<uint32_t>(index), inner);

  const Item item = create(kWriter, 2);
  open();
  {
    // Under a sanitizer the check takes longer than an engine that says nothing is trusted for.
    const test::ScriptedEngine::Heartbeats alive = engine_.keepAlive();
    for (const VarData& value : {VarData::newRaw(bytes.data(), bytes.size()), copies})
      EXPECT_EQ(unawaited(item)->writeUnawaited(&value), hresult::kInvalidArgument);
  }
  ASSERT_EQ(write(item, 1), hresult::kOk);
  EXPECT_EQ(nextWritten().toDouble(), 1);
  engine_.peer().send(wire::WritesDone{1, Fault::None});
  expect({"written 0"});
  EXPECT_EQ(layer_->flush(kPatience), hresult::kOk);
}

// The engine here reads them, but never answers.
TEST_F(RealTimeLayer, StoppingTheServiceGivesQueuedWritesAShortTimeToLeave) {
  const Item item = create(kWriter);
  open();
  const VarData large = LargeValue();
  ASSERT_EQ(unawaited(item)->writeUnawaited(&large), hresult::kOk);
  ASSERT_EQ(write(item, 2), hresult::kOk);

  // On another thread, as the stop waits for the queue to empty and this thread has to read what
  // leaves.
  auto stop = std::async(std::launch::async, StopQuarnSockets);
  EXPECT_TRUE(nextWritten() == large);
  EXPECT_EQ(nextWritten().toDouble(), 2);
  EXPECT_EQ(stop.wait_for(test::kDeadline), std::future_status::ready);
  // After the stop a write is refused for good, whatever became of the link.
  EXPECT_EQ(write(item, 3), hresult::kAborted);
}

TEST_F(RealTimeLayer, StoppingTheServiceEndsAnEndlessFlush) {
  const Item item = create(kWriter, 2);
  // No engine accepts the link, so the value stays in the buffer and the flush has something to
  // wait for that never comes.
  ASSERT_EQ(write(item, 1), hresult::kOk);
  auto flush = std::async(std::launch::async, [&] { return layer_->flush(layer_->kForever); });
  StopQuarnSockets();
  EXPECT_EQ(flush.get(), hresult::kAborted);
  // The buffer has room for a second value, so this result comes from the stop and not from a full
  // buffer.
  EXPECT_EQ(write(item, 2), hresult::kAborted);
}

}  // namespace
}  // namespace kq::net
