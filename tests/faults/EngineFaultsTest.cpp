#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "faults/Soak.h"
#include "system/Fixture.h"

namespace kq::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLevel = R"(\\.\plant\level)";
constexpr const char* kFlow = R"(\\.\plant\flow)";
// Short enough that a frozen engine costs a writer only a moment.
constexpr int32_t kWriteTime = 1000;
constexpr int32_t kReadTime = 200;

// What the load's threads and callbacks find out.
struct Tally {
  void fault(const std::string& text) {
    const std::lock_guard lock(mutex);
    faults.push_back(text);
  }

  std::atomic<int64_t> writesDone = 0;
  std::atomic<int64_t> putsTried = 0;  // Counted before the put, so completions can't overtake.
  std::atomic<int64_t> completions = 0;
  std::atomic<double> lastSeen = 0;
  std::mutex mutex;
  std::vector<std::string> faults;  // Guarded by mutex.
  std::set<QRBError> writeErrors;   // Guarded by mutex.
};

void OnWritten(QRBConnection /*connection*/, QRBError /*result*/, void* context) {
  auto& tally = *static_cast<Tally*>(context);
  if (++tally.completions > tally.putsTried) tally.fault("a completion came for no write");
}

// The writer writes ever larger numbers, one after the other, so the subscriber never sees one
// fall.
void OnLevel(QRBConnection /*connection*/, QRBData data, void* context) {
  auto& tally = *static_cast<Tally*>(context);
  const Data owned(data);
  const std::optional<double> value = NumberOf(data);
  if (!value) return;
  const double last = tally.lastSeen.exchange(*value);
  if (*value < last)
    tally.fault("the subscriber saw " + std::to_string(*value) + " after " + std::to_string(last));
}

// Writes `level` one value after another, and reads each back once it is done.
void WriteAndReadBack(const Connection& writer, const Connection& reader, double& next,
                      const std::atomic<bool>& stop, Tally& tally) {
  while (!stop) {
    const double value = ++next;
    const QRBError result = QRBWrite(writer.get(), Number(value).get(), kWriteTime);
    if (result != QRBSuccess) {
      {
        const std::lock_guard lock(tally.mutex);
        tally.writeErrors.insert(result);
      }
      // A writer without its engine fails at once.
      (void)WaitUntil([&] { return stop || StatusOf(writer) == QRBStatusConnected; });
      continue;
    }
    ++tally.writesDone;
    // A lost engine forgets the value, but no engine holds an older one.
    QRBData read = nullptr;
    if (QRBRead(reader.get(), kReadTime, &read) != QRBSuccess || !read) continue;
    const Data owned(read);
    const std::optional<double> seen = NumberOf(read);
    if (seen && *seen < value)
      tally.fault("write " + std::to_string(value) + " was done, but the engine gave " +
                  std::to_string(*seen));
  }
}

void PutAll(const Connection& bufferedWriter, const std::atomic<bool>& stop, Tally& tally) {
  for (double value = 1; !stop; ++value) {
    ++tally.putsTried;
    if (QRBPutDataInBuffer(bufferedWriter.get(), Number(value).get(), kWriteTime) != QRBSuccess)
      --tally.putsTried;
  }
}

// Writes, reads and subscribes until the parent says "stop". Then it says each fault that it found,
// and "done" with its counts, once every connection has come back and every accepted write has had
// its completion.
const ChildRole kLoad("EngineFaultLoad", [](const Arguments&) {
  Tally tally;
  {
    const Connection subscriber = Make<Connection>([&](QRBConnection* out) {
      return QRBCreateSubscriber(kLevel, OnLevel, nullptr, &tally, kPatience, nullptr, out);
    });
    const Connection writer = Writer(kLevel);
    const Connection reader = Reader(kLevel);
    const Connection bufferedSubscriber = BufferedSubscriber(kFlow, 8);
    const Connection bufferedWriter = Make<Connection>([&](QRBConnection* out) {
      return QRBCreateBufferedWriter(kFlow, OnWritten, nullptr, &tally, 64, kPatience, nullptr,
                                     out);
    });
    double next = 0;
    {
      std::atomic<bool> stop = false;
      const std::jthread writing([&] { WriteAndReadBack(writer, reader, next, stop, tally); });
      const std::jthread putting([&] { PutAll(bufferedWriter, stop, tally); });
      Say("ready");
      while (Listen().value_or("stop") != "stop") {
      }
      stop = true;
    }

    for (const Connection* connection :
         {&subscriber, &writer, &reader, &bufferedSubscriber, &bufferedWriter}) {
      if (!WaitUntil([&] { return StatusOf(*connection) == QRBStatusConnected; }))
        tally.fault("a connection did not come back");
    }
    // The link to a killed engine can outlive it, as under Wine, and then looks connected until its
    // silence gives it away. So the last value is written again until a write of it is done.
    const double last = ++next;
    const bool written = WaitUntil([&] {
      if (QRBWrite(writer.get(), Number(last).get(), kPatience) == QRBSuccess) return true;
      (void)WaitUntil([&] { return StatusOf(writer) == QRBStatusConnected; });
      return false;
    });
    if (!written) tally.fault("the last value was never written");
    if (!WaitUntil([&] { return tally.lastSeen == last; }))
      tally.fault("the subscriber did not get the last value");
    if (!WaitUntil([&] { return tally.completions == tally.putsTried; }))
      tally.fault(std::to_string(tally.putsTried - tally.completions) +
                  " writes had no completion");
  }
  QRBFinish();

  const std::lock_guard lock(tally.mutex);
  for (const std::string& fault : tally.faults) Say(fault);
  std::string errors;
  for (const QRBError error : tally.writeErrors) errors += ' ' + std::to_string(error);
  Say("done: " + std::to_string(tally.writesDone) + " writes, " +
      std::to_string(tally.completions) + " buffered writes; failed writes gave" + errors);
  return 0;
});

class EngineFaults : public SystemTest {
 protected:
  EngineFaults() { newVariable("flow"); }
};

TEST_F(EngineFaults, KillsAndFreezesUnderLoadCostNoClientAndNoWrite) {
  const int rounds = ShortOrLong(2, 100);
  // Long enough to make the clients give the engine up, now and then.
  const auto longestFreeze = std::chrono::milliseconds(ShortOrLong(1500, 4000));
  const auto seed = std::random_device()();
  std::mt19937 random(seed);
  const auto upTo = [&](std::chrono::milliseconds most) {
    return std::chrono::milliseconds(
        std::uniform_int_distribution<int64_t>(0, most.count())(random));
  };
  SCOPED_TRACE("seed " + std::to_string(seed));

  ChildProcess load(kLoad);
  ASSERT_EQ(load.readLine(), "ready");
  for (int round = 0; round < rounds; ++round) {
    // Faults come at random moments: a pause here is the point, and nothing is waited for.
    std::this_thread::sleep_for(upTo(500ms));
    if (round % 2 == 0) {
      engine_.kill();
      std::this_thread::sleep_for(upTo(300ms));
      engine_.start();
    } else {
      engine_.freeze();
      std::this_thread::sleep_for(upTo(longestFreeze));
      engine_.thaw();
    }
  }
  load.writeLine("stop");

  for (;;) {
    const std::string line = load.readLine().value_or("");
    ASSERT_FALSE(line.empty()) << "the load hung or crashed";
    if (line.starts_with("done")) {
      std::cout << line << '\n';
      break;
    }
    ADD_FAILURE() << line;
  }
  EXPECT_EQ(load.wait(), 0);
}

}  // namespace
}  // namespace kq::test
