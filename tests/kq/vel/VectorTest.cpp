/*
 * Checks the growth, exception guarantees, index checks and binary form of the vector. Fragile
 * makes a chosen copy fail and counts living objects, so that both a changed vector and a leaked
 * element show up.
 */
#include "kq/vel/Vector.h"

#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "support/Bytes.h"
#include "support/Printers.h"
#include "support/Throws.h"

namespace kq::vel {
namespace {

using test::ThrowsAt;

// Counts its living objects, and fails a chosen copy.
struct Fragile {
  explicit Fragile(int number) : value(number) { ++alive; }
  Fragile(const Fragile& other) : value(other.value) {
    // Zero makes this copy throw, and a start of -1 never gets there in these tests. The throw
    // comes before the object is counted, because the destructor does not run for an object whose
    // constructor failed.
    if (copiesLeft-- == 0) throw std::runtime_error("copy failed");
    ++alive;
  }
  ~Fragile() { --alive; }
  bool operator==(const Fragile&) const = default;

  static inline int alive = 0;
  static inline int copiesLeft = -1;
  int value;
};

TEST(Vector, GrowsByDoublingPlusOneAndOtherwiseAllocatesExactly) {
  Vector<uint32_t> numbers;
  // Each growth takes twice the old capacity plus one: 0, 1, 3, 7. A copy allocates just its four
  // elements, and a copy of an empty vector allocates nothing.
  for (const uint32_t capacity : {1, 3, 3, 7}) {
    numbers.push_back(capacity);
    EXPECT_EQ(numbers.capacity(), capacity);
  }
  EXPECT_EQ(Vector(numbers).capacity(), 4u);
  numbers.reserve(10);
  numbers.reserve(2);
  EXPECT_EQ(numbers, (Vector<uint32_t>{1, 3, 3, 7}));
  numbers.clear();
  EXPECT_EQ(numbers.capacity(), 10u);
  EXPECT_EQ(Vector(numbers).data(), nullptr);
}

TEST(Vector, TakesItsOwnElementWhileGrowing) {
  Vector<Vector<int>> rows{{1, 2}};
  // The argument lives in the full block that this call replaces, so it must be copied before that
  // block goes.
  rows.push_back(rows[0]);
  EXPECT_EQ(rows, (Vector<Vector<int>>{{1, 2}, {1, 2}}));
}

TEST(Vector, IsUnchangedAndLeaksNothingWhenAnyCopyFails) {
  using Fragiles = Vector<Fragile>;
  const Fragiles before{Fragile(1), Fragile(2), Fragile(3)};
  void (*const operations[])(Fragiles&) = {
      [](Fragiles& v) { v.push_back(v[0]); },
      [](Fragiles& v) { v.reserve(9); },
      [](Fragiles& v) { v = Fragiles(v.begin() + 1, v.end()); },
  };
  for (const auto operation : operations) {
    // Each round allows one more copy, so the failure moves through the copies of the operation
    // until it succeeds. Success without any copy would prove nothing.
    for (int copies = 0;; ++copies) {
      // Failures are switched off while the fresh vector is made, so that only the operation can
      // fail.
      Fragile::copiesLeft = -1;
      Fragiles elements = before;
      Fragile::copiesLeft = copies;
      try {
        operation(elements);
        EXPECT_GT(copies, 0);
        break;
      } catch (const std::runtime_error&) {
        EXPECT_EQ(elements, before);
        // Three objects in each of the two vectors. More would be a leak, fewer a double
        // destruction.
        EXPECT_EQ(Fragile::alive, 6);
      }
    }
  }
  EXPECT_EQ(Fragile::alive, 3);
}

TEST(Vector, ChecksIndexesAndItsByteSize) {
  Vector<double> numbers{1.5, 2.5};
  EXPECT_EQ(numbers.at(1), 2.5);
  EXPECT_TRUE(ThrowsAt<OutOfRange>("Vector", 773, [&] { numbers.at(2); }));
  EXPECT_TRUE(ThrowsAt<OutOfRange>("Vector", 762, [&] { std::as_const(numbers).at(2); }));
  // 0x20000000 doubles of 8 bytes are 2^32 bytes, one more than 32 bits can hold.
  EXPECT_TRUE(ThrowsAt<OutOfRange>("SafeInteger", 160, [&] { numbers.reserve(0x20000000); }));
}

TEST(Vector, IsWrittenAsACountAndItsElementsOrNotAtAll) {
  EXPECT_EQ(test::Serialized(Vector<WideString>()), test::FromHex("00000000"));
  EXPECT_EQ(test::Serialized(Vector<uint16_t>{0x1234}), test::FromHex("01000000 3412"));

  const Vector<WideString> names{u"a", u""};
  const test::Bytes form = test::FromHex("02000000 01000000 61 00000000");
  EXPECT_EQ(test::Serialized(names), form);

  test::Bytes tooShort(form.size() - 1);
  uint8_t* out = tooShort.data();
  EXPECT_TRUE(
      ThrowsAt<BufferOverflow>("", 0, [&] { names.serialize(out, out + tooShort.size()); }));
  // The count and the first name would have fit, yet the buffer is still all zero, so the space is
  // checked before anything is written.
  EXPECT_EQ(tooShort, test::Bytes(tooShort.size()));

  const uint8_t* in = form.data();
  EXPECT_THROW(DeserializeVector<WideString>(in, in + form.size() - 1), DeserializationError);
  // This reads from the same cursor again, so the failed attempt must not have moved it.
  EXPECT_EQ(DeserializeVector<WideString>(in, in + form.size()), names);
}

}  // namespace
}  // namespace kq::vel
