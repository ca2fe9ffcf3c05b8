/*
 * Starves the data exports of handles or memory and checks what they leave behind. For calls that
 * give out handles or strings, check turns a Maker into a trial of three steps (the call, what
 * must hold after a failure, and the cleanup after a success) and passes it to a runner. The
 * runner is FailEachAllocation or runOutOfHandles, which repeats the call as handles come free.
 * Changes to an existing handle skip check: their trials compare its value with the one it had
 * before.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "client/data/DataTest.h"
#include "support/allocation/FailEachAllocation.h"

namespace kq::test {
namespace {

using client::DataHandles;

constexpr const char* kTexts[] = {"one", "", "three"};
constexpr double kNumbers[] = {1, 2, 3};
constexpr uint64_t kThree = 3;
// The middle waveform has no samples, so kSamples can hold null in its place.
constexpr uint64_t kCounts[] = {3, 0, 1};
constexpr const void* kSamples[] = {kNumbers, nullptr, kNumbers};
constexpr QRBAbsTime kT0s[3] = {};

class DataWithoutMemory : public DataTest {
 protected:
  // An export that stores three strings or handles at most. `cleared` of them are null after a
  // failure, and the others untouched.
  template <class Out>
  struct Maker {
    const char* name;
    size_t cleared;
    std::function<QRBError(Out*)> call;
  };

  // The two overloads let check free either kind of output in the way that it needs.
  static void release(char* text) { QRBFreeMemory(text); }
  static void release(QRBData data) { EXPECT_EQ(QRBDisposeData(data), QRBSuccess); }

  // `run` is how the trial's allocations are made to fail.
  template <class Out>
  static void check(const Maker<Out>& maker, void (*run)(const AllocationTrial&)) {
    SCOPED_TRACE(maker.name);
    std::array<Out, 3> outs{};
    const auto call = [&] {
      // Filled anew for each call, since a trial repeats it: what an earlier call left must not
      // pass for this one's output.
      outs.fill(Untouched<Out>());
      return maker.call(outs.data());
    };
    // With `cleared` at 1, the outputs must be null, marker, marker; with 0, all three must still
    // hold the marker.
    const auto afterFailure = [&] {
      for (size_t i = 0; i < outs.size(); ++i)
        EXPECT_TRUE(outs[i] == (i < maker.cleared ? nullptr : Untouched<Out>())) << "out " << i;
    };
    const auto afterSuccess = [&] {
      for (Out out : outs) {
        // A call may fill fewer than three outputs. Those that still hold the marker were never
        // handed out and must not be released.
        if (out != Untouched<Out>()) release(out);
      }
    };
    run({call, afterFailure, afterSuccess});
  }

  // Uses up the room for handles, then gives it back one by one until the call succeeds.
  static void runOutOfHandles(const AllocationTrial& trial) {
    std::vector<QRBData> fillers;
    // Reserved before the refusal object exists, so that push_back needs no new block for the
    // first 65536 fillers.
    fillers.reserve(1 << 16);
    const LargeBlockRefusal refusal;
    for (QRBData data = nullptr; QRBCreateScalarDataValue(&data, QRBTypeEmpty) == QRBSuccess;)
      fillers.push_back(data);

    size_t failures = 0;
    for (int32_t result = trial.call(); result != QRBSuccess; result = trial.call()) {
      // Any other error ends the trial at once, since freeing more handles would not cure it.
      ASSERT_EQ(result, QRBErrorOutOfMemory);
      trial.afterFailure();
      // If the call still fails when no filler is left, at() throws and so keeps the loop from
      // running for ever.
      release(fillers.at(failures++));
    }
    // Without one failure at least, the handles had not run out and the trial would have shown
    // nothing.
    EXPECT_NE(failures, 0u);
    trial.afterSuccess();
    // The fillers before this index were given back in the loop, and a second disposal would fail
    // the check in release.
    for (size_t i = failures; i < fillers.size(); ++i) release(fillers[i]);
  }

  QRBData withAttributes(QRBData data) {
    for (const char* name : {"a", "b", "c"})
      EXPECT_EQ(QRBSetDataAttribute(data, name, text), QRBSuccess);
    return data;
  }

  // Members are initialised in the order of their declaration, and the later ones use the earlier:
  // record needs text, parts needs both, and signal needs record. Keep that order.
  QRBData text = scalar(QRBTypeString, "text");
  QRBData record = withAttributes(structOf({text, text, text}));
  const std::array<QRBData, 3> parts = {text, record, text};
  QRBData signal = waveform({1, 2}, record);
  QRBData signals = make(QRBCreateWaveformsDataValue, 3, QRBTypeDouble, kCounts, kSamples, kT0s,
                         kNumbers, parts.data());
};

TEST_F(DataWithoutMemory, NoHandleIsLeftBehind) {
  std::array<double, 3> room{};
  // The three buffers can share one room: the largest count is 3, which fits, and the samples read
  // are not looked at.
  const std::array<void*, 3> buffers = {room.data(), room.data(), room.data()};
  QRBAbsTime t0s[3];
  double dts[3];
  // clang-format off
  const Maker<QRBData> makers[] = {
      {"text", 1, [&](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeString, "x"); }},
      {"Int64", 1, [&](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeInt64, kThree); }},
      {"numbers", 1, [&](QRBData* out) {
         return QRBCreateArrayDataValue(out, QRBTypeDouble, kNumbers, 1, &kThree); }},
      {"texts", 1, [&](QRBData* out) {
         return QRBCreateArrayDataValue(out, QRBTypeString, kTexts, 1, &kThree); }},
      {"struct", 1, [&](QRBData* out) { return QRBCreateStructDataValue(out, parts.data(), 3); }},
      {"waveform", 1, [&](QRBData* out) {
         return QRBCreateWaveformDataValue(out, QRBTypeDouble, 3, kNumbers, kT0s, 1, record); }},
      {"waveforms", 1, [&](QRBData* out) {
         return QRBCreateWaveformsDataValue(out, 3, QRBTypeDouble, kCounts, kSamples, kT0s,
                                            kNumbers, parts.data()); }},
      {"fields", 3, [&](QRBData* out) { return QRBGetStructFields(record, out, 3); }},
      {"attribute", 0, [&](QRBData* out) { return QRBGetDataAttribute(record, "b", out); }},
      {"read waveform", 0, [&](QRBData* out) {
         return QRBGetWaveformDataValue(signal, QRBTypeDouble, 3, room.data(), t0s, dts, out); }},
      {"read waveforms", 3, [&](QRBData* out) {
         return QRBGetWaveformsDataValues(signals, 3, QRBTypeDouble, kCounts, buffers.data(), t0s,
                                          dts, out); }},
  };
  // clang-format on
  for (const Maker<QRBData>& maker : makers) {
    // Taken before both runs and compared after them, so a handle kept by a failed call, or missed
    // in the cleanup, shows up under the maker's name.
    const size_t handles = DataHandles::count();
    check(maker, runOutOfHandles);
    check(maker, FailEachAllocation);
    EXPECT_EQ(DataHandles::count(), handles) << maker.name;
  }
}

TEST_F(DataWithoutMemory, NoStringIsLeftBehind) {
  QRBData plain = scalar(QRBTypeString, "plain");
  QRBData texts = array(QRBTypeString, kTexts, {3});
  const Maker<char*> makers[] = {
      {"plain", 0, [&](char** out) { return QRBGetScalarDataValue(plain, QRBTypeString, out); }},
      {"field", 0, [&](char** out) { return QRBGetScalarDataValue(text, QRBTypeString, out); }},
      {"array", 3, [&](char** out) { return QRBGetArrayDataValue(texts, QRBTypeString, out, 3); }},
      {"names", 3,
       [&](char** out) {
         // The first slot keeps its marker, so the trial still sees whether the call itself clears
         // that one.
         out[1] = out[2] = nullptr;  // They are cleared only once the names have been counted.
         return QRBGetDataAttributeNames(record, out, 3);
       }},
  };
  // These calls give out strings and not handles, so only the allocations are made to fail.
  for (const Maker<char*>& maker : makers) check(maker, FailEachAllocation);

  // A growing string does without its spare room, so this may succeed all the same.
  char* words = nullptr;
  FailEachAllocation({.call = [&] { return QRBGetDataQualityDescription(3, nullptr, &words); },
                      .afterFailure = [&] { EXPECT_EQ(words, nullptr); },
                      .afterSuccess =
                          [&] {
                            EXPECT_STREQ(words, "stale; sensor failure");
                            // Sets words back to null, so that a later check for null does not
                            // meet the old pointer and nothing frees it twice.
                            release(std::exchange(words, nullptr));
                          },
                      .isStrict = false});
}

TEST_F(DataWithoutMemory, AChangeIsWholeOrNotAtAll) {
  QRBData data = empty();
  QRBData part = empty();
  VarData flattened("flattened");
  // A part in this form gives the calls that take it something to convert, which is more work that
  // can fail halfway.
  flattened.changeType(VarDataType::GXVariant);
  // Holds the attributes a, b and c, so that setting "b" replaces one and deleting "b" finds one.
  const VarData structured = client::CheckDataHandle(record)->value();

  // Each pair is the value that data starts from and the change to make to it. The last two set an
  // attribute on an empty value and on a plain text.
  const std::pair<VarData, std::function<QRBError()>> changes[] = {
      {structured, [&] { return QRBSetScalarDataValue(data, QRBTypeString, "x"); }},
      {structured, [&] { return QRBSetArrayDataValue(data, QRBTypeString, kTexts, 1, &kThree); }},
      {structured, [&] { return QRBSetStructDataValue(data, &part, 1); }},
      {structured, [&] { return QRBSetWaveformDataValue(data, 1, 3, kNumbers, kT0s, 1, part); }},
      {structured, [&] { return QRBSetDataAttribute(data, "b", signal); }},
      {structured, [&] { return QRBDeleteDataAttribute(data, "b"); }},
      {VarData(), [&] { return QRBSetDataAttribute(data, "a", part); }},
      {VarData("plain"), [&] { return QRBSetDataAttribute(data, "a", part); }},
  };
  for (const auto& change : changes) {
    // The index of the case. It needs `change` to be a reference, as the address of a copy would
    // not lie within the array.
    SCOPED_TRACE(&change - changes);
    // Assigns through the handles, so the calls keep using the same two. The part is put back as
    // well, so that each trial meets it in its first form whatever the call before made of it.
    const auto restore = [&] {
      *client::CheckDataHandle(data) = client::QuarnData(change.first);
      *client::CheckDataHandle(part) = client::QuarnData(flattened);
    };
    const auto expectUnchanged = [&] {
      // Compared before restore, which would otherwise hide a half-made change.
      EXPECT_TRUE(client::CheckDataHandle(data)->value() == change.first);
      restore();
    };
    // Both handles begin empty, so the first trial needs this too.
    restore();
    FailEachAllocation({change.second, expectUnchanged, restore});
  }
}

}  // namespace
}  // namespace kq::test
