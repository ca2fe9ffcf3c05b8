#include <string>

#include <gtest/gtest.h>

#include "kq/vel/exception/Exceptions.h"
#include "security/ACL.h"
#include "security/AccessToken.h"
#include "security/Principals.h"
#include "support/Bytes.h"

namespace kq::security {
namespace {

using namespace kq::test;

constexpr vel::Guid kStore(0x11, 0, 0, {});
constexpr vel::Guid kUser(0x22, 0, 0, {});

// Pieces of records, in hexadecimal.
const std::string kStoreHex = "11000000 00000000 00000000 00000000";
const std::string kUserHex = "22000000 00000000 00000000 00000000";
const std::string kEveryoneHex = "60EE1A00 B684 D211 BB4D0000C0E58BBE";
const std::string kRightsHex = "10000000 03000000 05000000 02000000";
const std::string kACEFieldsHex = "07000000" + kUserHex + kRightsHex + kStoreHex;
const std::string kHostEntryHex = "1D000000 03000000 01000000 2A" + kRightsHex;

template <typename T>
T Read(const Bytes& bytes) {
  const uint8_t* cursor = bytes.data();
  T value(cursor, cursor + bytes.size());
  EXPECT_EQ(cursor, bytes.data() + bytes.size());
  return value;
}

// Checks the record of `value`, and that no shorter form of it changes `other`.
template <typename T>
void ExpectRecord(const T& value, const std::string& hex, T other) {
  Bytes bytes = FromHex(hex);
  EXPECT_EQ(Hex(Serialized(value)), Hex(bytes));
  EXPECT_EQ(Serialized(Read<T>(bytes)), bytes);

  const Bytes before = Serialized(other);
  for (size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    const uint8_t* cursor = bytes.data();
    EXPECT_THROW(other.deserialize(cursor, cursor + size), vel::DeserializationError);

    Bytes understated = bytes;
    understated[0] = static_cast<uint8_t>(size);
    cursor = understated.data();
    EXPECT_THROW(other.deserialize(cursor, cursor + bytes.size()), vel::DeserializationError);
    EXPECT_EQ(cursor, understated.data());
    EXPECT_EQ(Serialized(other), before);
  }

  Bytes tooSmall(bytes.size() - 1);
  uint8_t* cursor = tooSmall.data();
  EXPECT_THROW(value.serialize(cursor, cursor + tooSmall.size()), vel::BufferOverflow);
  EXPECT_EQ(tooSmall, Bytes(tooSmall.size()));
}

TEST(Records, OfRightsAndEntriesHaveTheStoredLayout) {
  ExpectRecord(AccessRights(5, 2), kRightsHex, {});
  ExpectRecord(ACE(kStore, kUser, {5, 2}), "38000000" + kACEFieldsHex, {});
  ExpectRecord(HostEntry(u"*", {5, 2}), kHostEntryHex, {});
}

TEST(Records, OfListsLeaveOutWhatIsEmpty) {
  ACL acl(true, false);
  ExpectRecord(acl, "08000000 08000000", {});
  acl.setHostEntry(u"*", {5, 2});
  acl.setACE({kStore, kUser, {5, 2}});
  ExpectRecord(
      acl, "65000000 0B000000 01000000 38000000" + kACEFieldsHex + "01000000" + kHostEntryHex, {});
}

TEST(Records, OfTokensLeaveOutAnEmptyNameAndAnExpiryOfNever) {
  const AccessToken other(kNobodyGuid, {}, 0);
  ExpectRecord(AccessToken(kStore, kUser, u"", {}, 0x0302010A, vel::AbsTime::maximum()),
               "40000000 1D000000" + kUserHex + "01000000" + kEveryoneHex + "0A010203" + kStoreHex,
               other);
  ExpectRecord(AccessToken(kStore, kUser, u"Al", {kEveryoneGuid}, 0, vel::AbsTime::fromParts(2, 1)),
               "56000000 3F000000" + kUserHex + "02000000 416C 01000000" + kEveryoneHex +
                   "00000000" + kStoreHex + "0100000000000000 0200000000000000",
               other);
}

TEST(Records, AreSteppedOverToTheirLength) {
  const std::string longerACE = "40000000" + kACEFieldsHex + "FFFFFFFFFFFFFFFF";
  const auto acl = Read<ACL>(
      FromHex("6E000000 13000000 01000000" + longerACE + "01000000" + kHostEntryHex + "FF"));
  EXPECT_EQ(acl.aces(), vel::Vector<ACE>({ACE(kStore, kUser, {5, 2})}));
  EXPECT_EQ(acl.hostEntries(), vel::Vector<HostEntry>({HostEntry(u"*", {5, 2})}));
}

template <typename T>
T ReadOver(T value, const std::string& hex) {
  const Bytes bytes = FromHex(hex);
  const uint8_t* cursor = bytes.data();
  value.deserialize(cursor, cursor + bytes.size());
  return value;
}

TEST(Records, KeepAbsentFieldsButNeverOldEntriesOrAnOldExpiry) {
  EXPECT_EQ(ReadOver(AccessRights(1, 2), "0C000000 01000000 08000000"), AccessRights(8, 2));
  EXPECT_EQ(Read<AccessRights>(FromHex("08000000 00000000")), AccessRights::unspecified());
  EXPECT_EQ(ReadOver(ACL(), "08000000 00000000"), ACL(false, false));

  const auto token = ReadOver(AccessToken(kStore, kUser, u"Al", {kUser}, 7, vel::AbsTime()),
                              "0C000000 04000000 00000000");
  EXPECT_EQ(Serialized(token),
            Serialized(AccessToken(kStore, kUser, u"Al", {}, 7, vel::AbsTime::maximum())));
  EXPECT_TRUE(Read<AccessToken>(FromHex("08000000 00000000")).getStoreGuid().isDefault());
}

TEST(Records, ACountBeyondTheRecordIsRefused) {
  EXPECT_THROW(Read<ACL>(FromHex("0C000000 01000000 FFFFFFFF")), vel::DeserializationError);
  EXPECT_THROW(Read<AccessToken>(FromHex("0C000000 04000000 FFFFFFFF")), vel::DeserializationError);
}

}  // namespace
}  // namespace kq::security
