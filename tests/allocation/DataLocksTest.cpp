// A data handle's lock is held only to share, swap or read: what allocates or frees does so with it
// let go. Each test stops the calling thread in one of its allocations or frees, and sees what
// another thread can do with the handle meanwhile.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/data/DataTest.h"
#include "support/Wait.h"
#include "support/allocation/FailEachAllocation.h"

namespace kq::test {
namespace {

using client::DataHandles;

constexpr uint64_t kCount = 4096;
constexpr size_t kArrayBytes = kCount * sizeof(double);

// Reads the quality of a handle on a thread of its own, over and over.
class QualityReader {
 public:
  explicit QualityReader(QRBData data)
      : thread_([this, data](const std::stop_token& stop) {
          while (!stop.stop_requested()) {
            QRBQuality quality = 0;
            QRBGetDataQuality(data, &quality);
            ++reads_;
          }
        }) {}

  // Whether a read that began after this call ends before the deadline. Allocates nothing.
  bool getsIn() const {
    const uint64_t seen = reads_;
    return WaitUntil([&] { return reads_ >= seen + 2; });
  }

 private:
  std::atomic<uint64_t> reads_ = 0;
  std::jthread thread_;
};

class DataLocks : public DataTest {
 protected:
  QRBData withAttribute(QRBData data) {
    EXPECT_EQ(QRBSetDataAttribute(data, "a", scalar(QRBTypeString, "a")), QRBSuccess);
    return data;
  }

  QRBData numbers() { return array(QRBTypeDouble, numbers_.data(), {kCount}); }

  // The handle that the slot of `disposed` is given out for next, holding 2.5, or null. A slot
  // rests while a thousand or so others are given back after it.
  QRBData successorOf(QRBData disposed) {
    constexpr int kTries = 1 << 14;
    for (int i = 0; i < kTries; ++i) {
      const QRBData made = DataHandles::add(client::QuarnData(VarData(2.5)));
      if (made == disposed) return keep(made);
      DataHandles::take(made);
    }
    return nullptr;
  }

  std::vector<double> numbers_ = std::vector<double>(kCount, 0.5);
};

TEST_F(DataLocks, ReadersGetInWhileACallAllocatesOrFrees) {
  struct Case {
    const char* name;
    QRBData read;  // The handle whose lock the call must not hold.
    std::function<QRBError()> call;
  };
  QRBData record = withAttribute(numbers());
  QRBData nestable = scalar(QRBTypeInt64, int64_t{1});
  QRBData text = scalar(QRBTypeString, "some text");
  QRBData plainAttribute = scalar(QRBTypeInt32, 7);
  QRBData plainField = scalar(QRBTypeInt32, 7);
  QRBData target = empty();
  QRBData replaced = numbers();
  const uint64_t counts[] = {kCount, 1};
  const void* const buffers[] = {numbers_.data(), numbers_.data()};
  const QRBAbsTime t0s[2] = {};
  const double dts[] = {1, 1};
  QRBData signals =
      make(QRBCreateWaveformsDataValue, 2, QRBTypeDouble, counts, buffers, t0s, dts, nullptr);
  char* names[4] = {};
  char* copy = nullptr;
  uint32_t exists = 0;
  uint64_t count = 0;
  uint64_t sampleCounts[2] = {};

  const Case cases[] = {
      {"set an attribute", record, [&] { return QRBSetDataAttribute(record, "b", nestable); }},
      {"delete an attribute", record, [&] { return QRBDeleteDataAttribute(record, "a"); }},
      {"check an attribute", record, [&] { return QRBCheckDataAttribute(record, "b", &exists); }},
      {"count attributes", record, [&] { return QRBGetNumberOfDataAttributes(record, &count); }},
      {"name attributes", record, [&] { return QRBGetDataAttributeNames(record, names, 4); }},
      {"convert an attribute", plainAttribute,
       [&] { return QRBSetDataAttribute(target, "c", plainAttribute); }},
      {"convert a field", plainField,
       [&] { return QRBSetStructDataValue(target, &plainField, 1); }},
      {"set a text", text,
       [&] { return QRBSetScalarDataValue(text, QRBTypeString, "other text"); }},
      {"read a text", text, [&] { return QRBGetScalarDataValue(text, QRBTypeString, &copy); }},
      {"replace an array", replaced,
       [&] { return QRBSetArrayDataValue(replaced, QRBTypeInt8, "ab", 1, &counts[1]); }},
      {"count samples", signals,
       [&] { return QRBGetWaveformsDataCounts(signals, 2, sampleCounts); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const QualityReader reader(test.read);
    size_t probes = 0;
    bool heldOut = false;
    QRBError result = QRBSuccess;
    {
      // Once a reader was held out, it is for good, and waiting again would tell nothing more.
      const AllocationProbe probe([&](size_t) {
        ++probes;
        heldOut = heldOut || !reader.getsIn();
      });
      result = test.call();
    }
    EXPECT_EQ(result, QRBSuccess);
    EXPECT_NE(probes, 0U) << "the call neither allocates nor frees";
    EXPECT_FALSE(heldOut) << "a reader waited for an allocation or a free";
  }
  EXPECT_EQ(exists, 1U);
  EXPECT_EQ(count, 1U);
  EXPECT_EQ(sampleCounts[0], kCount);
  EXPECT_STREQ(copy, "other text");
  EXPECT_STREQ(names[0], "b");
  for (char* made : {names[0], copy}) QRBFreeMemory(made);
}

// Disposal waits for no writer, and a change that finds its handle disposed of lands nowhere: not
// in the handle that is given out at the same address meanwhile. Each call is stopped in the first
// allocation that its case names, while its handle is disposed of and the slot given out again.
TEST_F(DataLocks, AChangeWhoseHandleIsDisposedOfMeanwhileEndsThere) {
  struct Case {
    const char* name;
    std::function<QRBData()> make;  // Made here, as the fixture would dispose of it once more.
    bool stopsAtTheCopy;            // Else at the first allocation.
    std::function<QRBError(QRBData)> change;
  };
  const auto numbers = [&] {
    QRBData data = nullptr;
    EXPECT_EQ(QRBCreateArrayDataValue(&data, QRBTypeDouble, numbers_.data(), 1, &kCount),
              QRBSuccess);
    return data;
  };
  // A number, so that its disposal frees no block: on Windows, nobody frees a task allocator's
  // block while a thread is stopped in one of its allocations.
  const auto number = [&] {
    QRBData data = nullptr;
    EXPECT_EQ(QRBCreateScalarDataValue(&data, QRBTypeDouble, 0.5), QRBSuccess);
    return data;
  };
  // Each case converts an attribute of its own.
  const auto setAttribute = [&](QRBData attribute) {
    return [attribute](QRBData data) { return QRBSetDataAttribute(data, "a", attribute); };
  };
  const Case cases[] = {
      {"copy a value to set an attribute on", numbers, true, setAttribute(scalar(QRBTypeInt8, 1))},
      // The handle is checked before the value is made.
      {"make a value", number, true,
       [&](QRBData data) {
         return QRBSetArrayDataValue(data, QRBTypeDouble, numbers_.data(), 1, &kCount);
       }},
      // The target is checked before the attribute is converted.
      {"convert an attribute", numbers, false, setAttribute(scalar(QRBTypeInt8, 1))},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const QRBData data = test.make();
    std::atomic<bool> stopped = false;
    std::atomic<bool> disposed = false;
    QRBError result = QRBSuccess;
    std::jthread writer([&] {
      const AllocationProbe probe([&](size_t size) {
        if ((test.stopsAtTheCopy && size < kArrayBytes) || stopped) return;
        stopped = true;
        [[maybe_unused]] const bool done = WaitUntil([&] { return disposed.load(); });
      });
      result = test.change(data);
    });

    ASSERT_TRUE(WaitUntil([&] { return stopped.load(); }));
    EXPECT_EQ(QRBDisposeData(data), QRBSuccess);
    const QRBData successor = successorOf(data);
    disposed = true;
    writer.join();

    EXPECT_EQ(result, QRBErrorInvalidDataHandle);
    ASSERT_NE(successor, nullptr) << "the slot was not given out again";
    QRBDataType type = QRBTypeEmpty;
    double number = 0;
    uint32_t dimensions = 0;
    EXPECT_EQ(QRBGetDataType(successor, &type, &dimensions), QRBSuccess);
    EXPECT_EQ(type, QRBTypeDouble);
    EXPECT_EQ(QRBGetScalarDataValue(successor, QRBTypeDouble, &number), QRBSuccess);
    EXPECT_EQ(number, 2.5);
    uint64_t attributes = 0;
    QRBGetNumberOfDataAttributes(successor, &attributes);
    EXPECT_EQ(attributes, 0U);
  }
}

// A set that comes while a change of the same handle copies its value lands after that change, and
// is not lost under it.
TEST_F(DataLocks, ASetThatComesDuringAChangeFollowsIt) {
  const QRBData data = numbers();
  std::atomic<bool> stopped = false;
  std::atomic<bool> setting = false;
  QRBError changed = QRBErrorUnexpected;
  QRBError set = QRBErrorUnexpected;
  std::jthread changer([&] {
    const AllocationProbe probe([&](size_t size) {
      if (size < kArrayBytes || stopped) return;
      stopped = true;
      [[maybe_unused]] const bool done = WaitUntil([&] { return setting.load(); });
    });
    changed = QRBSetDataAttribute(data, "a", scalar(QRBTypeInt8, 1));
  });
  ASSERT_TRUE(WaitUntil([&] { return stopped.load(); }));
  std::jthread setter([&] {
    setting = true;
    set = QRBSetScalarDataValue(data, QRBTypeDouble, 7.0);
  });
  changer.join();
  setter.join();

  EXPECT_EQ(changed, QRBSuccess);
  EXPECT_EQ(set, QRBSuccess);
  QRBDataType type = QRBTypeEmpty;
  uint32_t dimensions = 1;
  double number = 0;
  EXPECT_EQ(QRBGetDataType(data, &type, &dimensions), QRBSuccess);
  EXPECT_EQ(dimensions, 0U) << "the set was lost under the change";
  EXPECT_EQ(QRBGetScalarDataValue(data, QRBTypeDouble, &number), QRBSuccess);
  EXPECT_EQ(number, 7.0);
}

}  // namespace
}  // namespace kq::test
