/*
 * Lets eight threads create, use and dispose of connections of random kinds while another thread
 * keeps finishing the library under them. The callbacks and workers share only atomic counters.
 * Once all threads have been joined, a new subscriber and writer show that the library still
 * works.
 */
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "faults/Soak.h"
#include "system/Fixture.h"

namespace kq::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLevel = R"(\\.\plant\level)";
constexpr int32_t kTimeOut = 2000;
constexpr int kWorkers = 8;

// Lives as long as the test, beyond every connection whose callbacks it counts.
struct Counts {
  // Atomic, since callbacks and workers add to these at the same time.
  std::atomic<int64_t> callbacks = 0;
  std::atomic<int64_t> uses = 0;
};

void OnData(QRBConnection /*connection*/, QRBData data, void* counts) {
  // The callback owns the data that it gets, so it must dispose of it.
  QRBDisposeData(data);
  ++static_cast<Counts*>(counts)->callbacks;
}
void OnStatus(QRBConnection /*connection*/, QRBConnectionStatus /*status*/, QRBError /*error*/,
              void* counts) {
  ++static_cast<Counts*>(counts)->callbacks;
}
void OnWritten(QRBConnection /*connection*/, QRBError /*result*/, void* counts) {
  ++static_cast<Counts*>(counts)->callbacks;
}

// The workers cast a random number below kKinds to a Kind, so the values must run from 0 without a
// gap, and a new one needs a higher kKinds and a case in both Create and Use.
enum Kind { kSubscriber, kBufferedSubscriber, kReader, kAsyncReader, kWriter, kBufferedWriter };
constexpr int kKinds = 6;

// Opens a connection of the given kind to the same variable. Each kind passes counts as its
// context, which the callbacks cast back.
QRBError Create(Kind kind, Counts& counts, QRBConnection* out) {
  switch (kind) {
    case kSubscriber:
      return QRBCreateSubscriber(kLevel, OnData, OnStatus, &counts, kTimeOut, nullptr, out);
    case kBufferedSubscriber:
      return QRBCreateBufferedSubscriber(kLevel, OnStatus, &counts, 8, kTimeOut, nullptr, out);
    case kReader:
      return QRBCreateReader(kLevel, OnStatus, &counts, kTimeOut, nullptr, out);
    case kAsyncReader:
      return QRBCreateAsyncReader(kLevel, OnData, OnStatus, &counts, kTimeOut, nullptr, out);
    case kWriter:
      return QRBCreateWriter(kLevel, OnStatus, &counts, kTimeOut, nullptr, out);
    case kBufferedWriter:
      return QRBCreateBufferedWriter(kLevel, OnWritten, OnStatus, &counts, 8, kTimeOut, nullptr,
                                     out);
  }
  return QRBErrorUnexpected;
}

// A finish may end any of these; all that counts is that each returns.
QRBError Use(Kind kind, QRBConnection connection, double value) {
  // Null from the start, because the cases below dispose of it even when the call failed and may
  // have set nothing.
  QRBData data = nullptr;
  switch (kind) {
    case kSubscriber: {
      const QRBError result =
          QRBGetConnectionAttribute(connection, QRBAttributeCurrentValue, &data);
      QRBDisposeData(data);
      return result;
    }
    case kBufferedSubscriber: {
      const QRBError result = QRBGetDataFromBuffer(connection, &data, nullptr);
      QRBDisposeData(data);
      return result;
    }
    case kReader: {
      const QRBError result = QRBRead(connection, 10, &data);
      QRBDisposeData(data);
      return result;
    }
    case kAsyncReader:
      return QRBReadAsync(connection);
    case kWriter:
      // The temporary Number lives until the whole expression ends, and so outlasts the write.
      return QRBWrite(connection, Number(value).get(), kTimeOut);
    case kBufferedWriter: {
      const QRBError result = QRBPutDataInBuffer(connection, Number(value).get(), kTimeOut);
      // A flush waits for every engine, and a finish must end that wait.
      return result == QRBSuccess ? QRBFlushAllConnections(kTimeOut) : result;
    }
  }
  return QRBErrorUnexpected;
}

using ThreadedConnections = SystemTest;

TEST_F(ThreadedConnections, ComeAndGoOnManyThreadsWhileTheLibraryFinishes) {
  // Two seconds in the short form, five minutes in a soak.
  const auto duration = ShortOrLong<std::chrono::seconds>(2s, 300s);
  Counts counts;
  std::atomic<bool> stop = false;
  std::atomic<int64_t> finishes = 0;
  {
    // The threads stand in a block of their own: its end joins them, while the counters that they
    // refer to are still alive.
    std::vector<std::jthread> threads;
    for (int worker = 0; worker < kWorkers; ++worker) {
      threads.emplace_back([&, worker] {
        std::minstd_rand random(worker);
        for (double value = 1; !stop; ++value) {
          const auto kind = static_cast<Kind>(random() % kKinds);
          QRBConnection connection = nullptr;
          // A finish can make this fail at any moment, so a failure only starts the next turn,
          // which looks at stop again.
          if (Create(kind, counts, &connection) != QRBSuccess) continue;
          // Makes one to four uses: a remainder of 3 counts 3, 2, 1, 0. Only those that succeed
          // are added up.
          for (int uses = static_cast<int>(random() % 4); uses >= 0; --uses)
            counts.uses += Use(kind, connection, value) == QRBSuccess;
          // A finish may have disposed of it already, and then this is refused.
          QRBDispose(connection);
        }
      });
    }
    threads.emplace_back([&] {
      std::minstd_rand random(kWorkers);
      while (!stop) {
        // Finishes come at random moments of the others' work.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 250));
        QRBFinish();
        ++finishes;
      }
    });
    std::this_thread::sleep_for(duration);
    // Must come before the block ends, or the joins would wait forever.
    stop = true;
  }
  std::cout << finishes << " finishes, " << counts.uses << " uses, " << counts.callbacks
            << " callbacks\n";
  // Without a single success the run would have tested nothing but refusals.
  EXPECT_GT(counts.uses, 0);

  // The library works as before.
  Recorder recorder;
  const Connection subscriber = Subscriber(kLevel, &recorder);
  Write(Writer(kLevel), 7);
  // The subscriber may first get a value that the workers left behind, so others are passed over
  // until the 7 comes.
  while (recorder.nextNumber() != 7) {
  }
}

}  // namespace
}  // namespace kq::test
