#include "kq/vel/Guid.h"

#include <set>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "support/Bytes.h"
#include "support/Printers.h"
#include "support/Throws.h"

namespace kq::vel {
namespace {

constexpr Guid kSample{
    0x01234567, 0x089A, 0xBCDE, {0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF}};

static_assert(Guid().isDefault() && !Guid(0, 0, 0, {}).isDefault());

TEST(Guid, PrintsInUpperCaseAndReadsEitherCase) {
  EXPECT_EQ(Guid().toString().view(), u"{5DCB1616-8ADE-4496-8D70-895D84034A17}");
  EXPECT_EQ(kSample.toString().view(), u"{01234567-089A-BCDE-F001-0203040506FF}");
  EXPECT_EQ(Guid(u"{01234567-089a-bcDE-f001-0203040506Ff}"), kSample);
}

TEST(Guid, KeepsItsValueWhenTheTextIsBad) {
  const struct {
    const char16_t* text;
    uint32_t line;
  } cases[] = {
      {u"5DCB1616-8ADE-4496-8D70-895D84034A17", 269},
      {u"(5DCB1616-8ADE-4496-8D70-895D84034A17}", 83},
      {u"{5DCB1616-8ADE-4496-8D700895D84034A17}", 83},
      {u"{5DCB1616-8ADE-4496-8D70-895D84034A17)", 83},
      {u"{5DCB1616-8ADE-4496-8D70-895D84034A1G}", 59},
      {u"{5DCB1616-8ADE-4496-8D70-895D84034A1\u0141}", 59},
  };
  for (const auto& bad : cases) {
    Guid guid = kSample;
    EXPECT_TRUE(test::ThrowsAt<BadGuidString>("Guid", bad.line, [&] { guid.parse(bad.text); }));
    EXPECT_EQ(guid, kSample);
  }
}

TEST(Guid, SortsByItsBytesInMemory) { EXPECT_LT(Guid(0x100, 0, 0, {}), Guid(0x001, 0, 0, {})); }

TEST(Guid, IsWrittenAsSixteenBytes) {
  test::Bytes form = test::FromHex("67452301 9A08 DEBC F0010203040506FF");
  EXPECT_EQ(test::Serialized(kSample), form);
  EXPECT_EQ(test::Deserialized<Guid>(form), kSample);

  uint8_t* out = form.data();
  const uint8_t* in = form.data();
  EXPECT_THROW(kSample.serialize(out, out + 15), BufferOverflow);
  EXPECT_THROW(Guid().deserialize(in, in + 15), DeserializationError);
}

TEST(Guid, GeneratesDistinctRandomIdentifiers) {
  std::set<Guid> seen;
  for (int i = 0; i < 100; ++i) {
    Guid guid;
    guid.generate();
    EXPECT_TRUE(seen.insert(guid).second);
    EXPECT_EQ(guid.Data3 >> 12, 4);
    EXPECT_EQ(guid.Data4[0] >> 6, 2);
  }
}

}  // namespace
}  // namespace kq::vel
