#include "kq/vel/AutoBuffer.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "support/Bytes.h"
#include "support/Throws.h"

namespace kq::vel {
namespace {

using test::Bytes;
using test::FromHex;
using test::ThrowsAt;

AutoBuffer Buffer(const AnsiString& text) { return AutoBuffer(ByteView(text)); }

std::string Text(const AutoBuffer& buffer) { return {buffer.view().begin(), buffer.view().end()}; }

TEST(AutoBuffer, AppendsWithAMarginAndOtherwiseAllocatesExactly) {
  const Bytes bytes(2000);
  AutoBuffer buffer;
  buffer.append(bytes.data(), 0);
  buffer.reserve(0);
  EXPECT_EQ(buffer.data(), nullptr);
  buffer.append(bytes.data(), 10);
  EXPECT_EQ(buffer.capacity(), 138u);
  buffer.append(bytes.data(), 1990);
  EXPECT_EQ(buffer.capacity(), 2200u);
  buffer.grow(201);
  EXPECT_EQ(buffer.capacity(), 2201u);
  buffer.reserve(3000);
  buffer.writeAt(2500, bytes.data(), 10);
  EXPECT_EQ(buffer.size(), 2201u);
  buffer.clear();
  EXPECT_EQ(buffer.capacity(), 3000u);
}

TEST(AutoBuffer, SharesItsBytesUntilItIsChanged) {
  const struct {
    void (*change)(AutoBuffer&);
    const char* result;
  } cases[] = {
      {[](AutoBuffer& b) { b.append("de", 2); }, "abcde"},
      {[](AutoBuffer& b) { b.appendReversed("de", 2); }, "abced"},
      {[](AutoBuffer& b) { b.writeAt(1, "XYZ", 3); }, "aXY"},
      {[](AutoBuffer& b) { b.shrink(1); }, "ab"},
      {[](AutoBuffer& b) { b.reserve(1000); }, "abc"},
      {[](AutoBuffer& b) { b.clear(); }, ""},
      {[](AutoBuffer& b) {
         b.grow(1);
         b.data()[3] = '!';
       },
       "abc!"},
      {[](AutoBuffer& b) {
         const Bytes form = FromHex("01000000 7A");
         const uint8_t* cursor = form.data();
         b.deserialize(cursor, cursor + form.size());
       },
       "z"},
  };
  for (const auto& [change, result] : cases) {
    const AutoBuffer first = Buffer("abc");
    AutoBuffer second = first;
    EXPECT_EQ(second.data(), first.data());
    change(second);
    EXPECT_EQ(Text(second), result);
    EXPECT_EQ(Text(first), "abc") << result;
  }
}

TEST(AutoBuffer, TakesItsOwnBytes) {
  AutoBuffer buffer = Buffer("abcd");
  buffer = ByteView(buffer.data() + 1, 2);
  std::string expected = "bc";
  for (int i = 0; i < 12; ++i, expected += expected) buffer.append(buffer.data(), buffer.size());
  EXPECT_EQ(Text(buffer), expected);
}

TEST(AutoBuffer, RefusesImpossibleSizes) {
  AutoBuffer buffer = Buffer("abc");
  EXPECT_TRUE(ThrowsAt<OutOfRange>("SafeInteger", 122, [&] { buffer.grow(UINT32_MAX); }));
  EXPECT_TRUE(
      ThrowsAt<OutOfRange>("SafeInteger", 122, [&] { buffer.writeAt(UINT32_MAX, "x", 1); }));
  EXPECT_THROW(buffer.shrink(4), OutOfRange);
  EXPECT_EQ(Text(buffer), "abc");
}

TEST(AutoBuffer, CopiesAreChangedOnDifferentThreads) {
  std::vector<AutoBuffer> copies(4, Buffer("abc"));
  {
    std::vector<std::jthread> threads;
    threads.reserve(copies.size());
    for (AutoBuffer& copy : copies) {
      threads.emplace_back([&copy] {
        for (int i = 0; i < 1000; ++i) AutoBuffer(copy).writeAt(0, "x", 1);
        copy.append("d", 1);
      });
    }
  }
  for (const AutoBuffer& copy : copies) EXPECT_EQ(Text(copy), "abcd");
}

TEST(AutoBuffer, IsWrittenAsASizeAndItsBytes) {
  EXPECT_EQ(test::Serialized(AutoBuffer()), FromHex("00000000"));
  const Bytes form = FromHex("02000000 6162");
  EXPECT_EQ(test::Serialized(Buffer("ab")), form);
  EXPECT_EQ(Text(test::Deserialized<AutoBuffer>(form)), "ab");
  EXPECT_EQ(test::Deserialized<ByteView>(form).data(), form.data() + 4);

  AutoBuffer buffer = Buffer("xy");
  for (size_t size = 0; size < form.size(); ++size) {
    const uint8_t* in = form.data();
    EXPECT_TRUE(ThrowsAt<DeserializationError>("", 0, [&] { buffer.deserialize(in, in + size); }));
    EXPECT_EQ(in, form.data());
    Bytes room(size);
    uint8_t* out = room.data();
    EXPECT_TRUE(ThrowsAt<BufferOverflow>("", 0, [&] { buffer.serialize(out, out + size); }));
  }
  EXPECT_EQ(Text(buffer), "xy");
}

TEST(AutoBuffer, WrapsAroundARingAtEveryPosition) {
  const Bytes record = FromHex("06000000 616263646566");
  for (const size_t size : {10, 12}) {
    for (size_t start = 0; start < size; ++start) {
      Bytes ring(size);
      uint8_t* out = &ring[start];
      Buffer("abcdef").serializeToRing(out, ring.data(), ring.data() + size);
      for (size_t i = 0; i < record.size(); ++i) EXPECT_EQ(ring[(start + i) % size], record[i]);
      EXPECT_EQ(out, &ring[(start + record.size()) % size]);

      AutoBuffer read = Buffer("old");
      const uint8_t* in = &ring[start];
      read.deserializeFromRing(in, ring.data(), ring.data() + size);
      EXPECT_EQ(Text(read), "abcdef");
      EXPECT_EQ(in, out);
    }
  }
}

TEST(AutoBuffer, RefusesARingThatIsTooSmall) {
  Bytes ring = FromHex("05000000 00000000");
  uint8_t* out = ring.data();
  const uint8_t* in = ring.data();
  AutoBuffer buffer = Buffer("abcde");
  EXPECT_TRUE(ThrowsAt<BufferOverflow>("AutoBuffer", 507,
                                       [&] { buffer.serializeToRing(out, out, out + 8); }));
  EXPECT_TRUE(ThrowsAt<DeserializationError>("AutoBuffer", 548,
                                             [&] { buffer.deserializeFromRing(in, in, in + 3); }));
  EXPECT_TRUE(ThrowsAt<DeserializationError>("AutoBuffer", 570,
                                             [&] { buffer.deserializeFromRing(in, in, in + 8); }));
}

TEST(ByteView, ComparesUnsignedBytesAndThenSizes) {
  const struct {
    AnsiString a, b;
    int order;
  } cases[] = {
      {"ab", "abc", -1}, {"abz", "abc", 1}, {"abc", "abc", 0}, {"\xFF", "ab", 1}, {"", "", 0}};
  for (const auto& [a, b, order] : cases) {
    EXPECT_EQ(ByteView(a).compare(ByteView(b)), order) << a.c_str();
    EXPECT_EQ(Buffer(b) < Buffer(a), order > 0) << a.c_str();
  }
}

}  // namespace
}  // namespace kq::vel
