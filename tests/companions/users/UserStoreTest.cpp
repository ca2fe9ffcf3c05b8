/*
 * Opens sessions on a user store whose file lies in a temporary folder, and looks up users and
 * groups by name. Each test gets its own folder and session; it writes the file, if it needs one,
 * before open, and then compares the GUIDs that the lookups give.
 */
#include "interfaces/UserStore.h"

#include <bit>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "security/Principals.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

namespace kq::users {
namespace {

class UserStore : public testing::Test {
 protected:
  // Puts the new session into the fixture, where user and group use it, so a lookup needs an open
  // that succeeded.
  HResult open(const char16_t* store = u"Local") {
    return NewSecureSession(folder.path().c_str(), u"hexmoor.sec", store, session.put());
  }

  // Gives the GUID, or nothing when the lookup fails. The record stays in userRecord, so a test
  // can also check the name after a successful call.
  std::optional<vel::Guid> user(const char16_t* name) {
    ComPtr<ISecureUser> found;
    if (session->FindUser(name, found.put()) != 0) return std::nullopt;
    found->GetRecord(&userRecord);
    return std::bit_cast<vel::Guid>(userRecord.guid);
  }

  std::optional<vel::Guid> group(const char16_t* name) {
    ComPtr<ISecureGroup> found;
    if (session->FindGroup(name, found.put()) != 0) return std::nullopt;
    GroupRecord record;
    found->GetRecord(&record);
    return std::bit_cast<vel::Guid>(record.guid);
  }

  const std::string id = "{1B0E5C4A-7F21-4D63-9A58-C3E07D2B6F14}";
  const vel::Guid guid{vel::WideString(id.c_str())};
  test::TempFolder folder;
  ComPtr<ISecureSession> session;
  UserRecord userRecord;
};

TEST_F(UserStore, KnowsTheBuiltInPrincipalsWithoutAFile) {
  ASSERT_EQ(open(), hresult::kOk);
  std::set<vel::Guid> distinct;
  for (const char16_t* name : {u"Everyone", u"Operators", u"Guests", u"ADMINISTRATORS"}) {
    // A group that isn't found makes value() throw, which fails the test.
    distinct.insert(group(name).value());
    EXPECT_FALSE(user(name));
  }
  for (const char16_t* name : {u"(Nobody)", u"guest", u"Administrator"})
    distinct.insert(user(name).value());
  // Four groups and three users, with no GUID shared between any two.
  EXPECT_EQ(distinct.size(), 7U);
  EXPECT_FALSE(user(nullptr));
}

TEST_F(UserStore, AddsThePrincipalsOfTheFile) {
  // The file mixes what a hand-edited one may hold: a byte order mark, a comment, an empty line,
  // both kinds of line end, tabs and extra spaces, and a last line without an end.
  folder.write("hexmoor.sec", "\xEF\xBB\xBF# Night shift\r\n\r\n  user\t" + id +
                                  "  Zo\xC3\xAB Byron \r\ngroup " + id + " Everyone\nuser " + id +
                                  ' ' + std::string(200, 'x') + "\ngroup " + id + " Night");
  ASSERT_EQ(open(), hresult::kOk);
  // Case is ignored beyond ASCII too: U+00CB finds the U+00EB of the file.
  EXPECT_EQ(user(u"ZO\u00CB byron"), guid);
  EXPECT_EQ(userRecord.name.data(), std::u16string(u"Zo\u00EB Byron"));
  EXPECT_EQ(group(u"Night"), guid);
  // The file also gives Everyone a GUID, but the built-in one wins.
  EXPECT_EQ(group(u"Everyone"), security::kEveryoneGuid);

  // The long name is found by all its 200 characters, though the record has room for only 128 of
  // them.
  EXPECT_EQ(user(std::u16string(200, u'x').c_str()), guid);
  EXPECT_EQ(userRecord.name.data(), std::u16string(128, u'x'));
}

TEST_F(UserStore, OpensNoOtherStoreAndNoDamagedFile) {
  EXPECT_EQ(open(u"Remote"), hresult::kInvalidArgument);
  // In turn: a user without a name, an unknown kind of principal, and a GUID that is never closed.
  for (const std::string& line :
       {"user " + id, "admin " + id + " Ada", std::string("user {1B0E Ada")}) {
    folder.write("hexmoor.sec", line);
    EXPECT_TRUE(Failed(open())) << line;
    EXPECT_FALSE(session);
  }
}

}  // namespace
}  // namespace kq::users
