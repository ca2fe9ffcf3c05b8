/*
 * Checks that a change which runs out of memory leaves a string, vector, buffer or URL as it was.
 * ExpectAllOrNothing makes each change a trial for FailEachAllocation. The trial's call works on a
 * fresh copy, notes in isRight whether the copy has the value it should, and turns bad_alloc into
 * an error code.
 */
#include <new>

#include <gtest/gtest.h>

#include "kq/vel/AutoBuffer.h"
#include "kq/vel/QuarnURL.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/Vector.h"
#include "support/allocation/FailEachAllocation.h"

namespace kq::vel {
namespace {

constexpr int32_t kOutOfMemory = -6394;

// Whichever allocation fails while a copy of `before` is changed, the copy stays equal to it.
template <class T, class Change>
void ExpectAllOrNothing(const T& before, Change change, const T& after, bool isStrict = true) {
  bool isRight = false;
  const auto call = [&]() -> int32_t {
    // This stands when the copying of `before` itself fails, as there is then no value to compare.
    isRight = true;
    try {
      T value = before;
      try {
        change(value);
      } catch (const std::bad_alloc&) {
        isRight = value == before;
        // Thrown on so that the outer handler reports the failure to the trial.
        throw;
      }
      isRight = value == after;
      return 0;
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    }
  };
  const auto check = [&] { EXPECT_TRUE(isRight); };
  test::FailEachAllocation({call, check, check, isStrict});
}

TEST(ContainerAllocation, AStringKeepsItsText) {
  const WideString text = u"abcdef";
  // The inserted text is the string's own, and must survive the growth: "a", then "abcdef", then
  // "bcdef".
  ExpectAllOrNothing<WideString>(
      text, [](auto& s) { s.insert(1, s); }, u"aabcdefbcdef");
  ExpectAllOrNothing<WideString>(
      text, [](auto& s) { s.erase(1); }, u"a");
  // An append that gets no room to spare does without.
  ExpectAllOrNothing<WideString>(
      text, [](auto& s) { s += s; }, u"abcdefabcdef", false);
}

TEST(ContainerAllocation, AVectorKeepsItsElements) {
  // The argument lies in the very storage that push_back may have to replace.
  ExpectAllOrNothing<Vector<WideString>>({u"a", u"b"}, [](auto& v) { v.push_back(v[0]); },
                                         {u"a", u"b", u"a"});
}

TEST(ContainerAllocation, ASharedBufferKeepsItsBytes) {
  ExpectAllOrNothing(
      AutoBuffer("ab", 2), [](auto& b) { b.append(b.data(), 2); }, AutoBuffer("abab", 4));
}

TEST(ContainerAllocation, AURLKeepsItsComponents) {
  // The ".." takes off the last component, a, and x.y goes in its place.
  const QuarnURL relative(uR"(..\x.y)");
  ExpectAllOrNothing(
      QuarnURL(uR"(\\m\p\a)"), [&](auto& url) { url.appendRelative(relative); },
      QuarnURL(uR"(\\m\p\x.y)"));
}

}  // namespace
}  // namespace kq::vel
