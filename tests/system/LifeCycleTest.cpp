#include <filesystem>

#include "support/System.h"
#include "system/Fixture.h"

namespace kq::test {
namespace {

// The threads and open descriptors of this process, where the system shows them.
struct Resources {
  static std::optional<Resources> now() {
    if (IsWindows()) return std::nullopt;
    return Resources{count("/proc/self/task"), count("/proc/self/fd")};
  }
  // Threads that a finish ended may still be on their way out, so a count can be taken high.
  bool isWithin(const Resources& other) const {
    return threads <= other.threads && descriptors <= other.descriptors;
  }

  size_t threads = 0;
  size_t descriptors = 0;

 private:
  static size_t count(const char* folder) {
    const std::filesystem::directory_iterator entries(folder);
    return static_cast<size_t>(std::distance(begin(entries), end(entries)));
  }
};

void PrintTo(const Resources& resources, std::ostream* out) {
  *out << resources.threads << " threads, " << resources.descriptors << " descriptors";
}

class LifeCycle : public SystemTest {
 protected:
  // Connects, passes `value`, browses and finishes. Whatever it disposes of after the finish would
  // start the library again, as every function does: so would a value that came unawaited.
  static void useTheLibrary(double value) {
    Recorder recorder;
    Connection subscriber = Subscriber(kLevel, &recorder);
    Connection writer = BufferedWriter(kLevel, 10);
    Put(writer, value);
    // The value of the last round may come first.
    while (recorder.nextNumber() != value) continue;
    {
      const Browser browser = Make<Browser>([](QRBBrowser* out) { return QRBCreateBrowser(out); });
      Must(QRBBrowse(browser.get(), R"(\\.\plant)"));
    }
    QRBFinish();
    // It has disposed of them.
    subscriber.release();
    writer.release();
  }
};

TEST_F(LifeCycle, FinishingAndStartingAgainLeavesNothingBehind) {
  // The first start loads what stays loaded.
  useTheLibrary(0);
  const std::optional<Resources> before = Resources::now();

  constexpr int kStarts = 20;
  for (int start = 1; start <= kStarts; ++start) useTheLibrary(start);
  // A thread of the first finish may still have been on its way out when `before` was taken.
  EXPECT_TRUE(WaitUntil([&] {
    const std::optional<Resources> now = Resources::now();
    return !now || now->isWithin(*before);
  })) << testing::PrintToString(Resources::now())
      << " where there were " << testing::PrintToString(before);
}

}  // namespace
}  // namespace kq::test
