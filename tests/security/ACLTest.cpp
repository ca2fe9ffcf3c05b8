#include "security/ACL.h"

#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/osdep/HostInfo.h"
#include "kq/vel/osdep/RegKey.h"
#include "platform/Hosts.h"
#include "security/AccessToken.h"
#include "security/Principals.h"
#include "security/Record.h"
#include "support/Bytes.h"

namespace kq::security {

void PrintTo(const AccessRights& rights, std::ostream* out) {
  *out << std::hex << "granted " << rights.granted() << ", denied " << rights.denied();
}

namespace {

using platform::ParseAddress;

constexpr vel::Guid kStore(1, 0, 0, {});
constexpr vel::Guid kOtherStore(2, 0, 0, {});
constexpr vel::Guid kUser(3, 0, 0, {});
constexpr vel::Guid kGroup(4, 0, 0, {});
constexpr vel::Guid kStranger(5, 0, 0, {});

// Its empty label fails before any name server is asked.
constexpr char16_t kUnresolvable[] = u"no..such";

// Made through its record, which unlike the setters allows an entry twice.
ACL MakeACL(const vel::Vector<HostEntry>& hosts, const vel::Vector<ACE>& aces = {},
            bool strict = false) {
  test::Bytes bytes(1024);
  uint8_t* out = bytes.data();
  RecordWriter{out, out + bytes.size()}(Field{1, aces}, Field{2, hosts},
                                        Field{8, NoBytes(), strict});
  const uint8_t* in = bytes.data();
  return {in, out};
}

AccessRights Only(uint32_t granted) { return {granted, ~granted}; }

// Gives this machine a name that is known without asking a name server.
void NameThisMachine(const char16_t* name) {
  using vel::osdep::RegKey;
  RegKey(RegKey::LocalMachine, u"Quarn", false, true).setString(u"MachineName", name);
}

TEST(ACL, EditsTheFirstMatchingEntryAndKeepsTheOrder) {
  ACL acl = MakeACL({{u"a", {1, 0}}, {u"b", {2, 0}}, {u"A", {3, 0}}},
                    {{kStore, kUser, {1, 0}}, {kOtherStore, kUser, {2, 0}}});
  EXPECT_FALSE(acl.setHostEntry(u"B", {4, 0}));
  EXPECT_TRUE(acl.setHostEntry(u"c", {5, 0}));
  acl.removeHostEntry(u"A");
  acl.removeHostEntry(u"absent");
  acl.setACE({kOtherStore, kUser, {6, 0}});
  acl.setACE({kStore, kGroup, {7, 0}});
  acl.removeACE(kStore, kUser);
  EXPECT_EQ(acl, MakeACL({{u"b", {4, 0}}, {u"a", {3, 0}}, {u"c", {5, 0}}},
                         {{kOtherStore, kUser, {6, 0}}, {kStore, kGroup, {7, 0}}}));

  ACE ace;
  HostEntry entry;
  EXPECT_FALSE(acl.getACE(kStore, kUser, ace));
  EXPECT_TRUE(acl.getACE(kStore, kGroup, ace) && ace.rights() == AccessRights(7, 0));
  EXPECT_TRUE(acl.getHostEntry(u"C", entry) && entry.rights() == AccessRights(5, 0));
}

TEST(ACL, MergeJoinsCommonEntriesAndAppendsTheRest) {
  ACL acl;
  acl.setACE({kStore, kUser, {1, 0}});
  acl.merge(MakeACL({{u"rig", {1, 0}}, {u"*", {0, 2}}},
                    {{kOtherStore, kUser, {4, 0}}, {kStore, kUser, {2, 0}}}, true));
  EXPECT_EQ(acl, MakeACL({{u"*", {0xFFFFFFFD, 2}}, {u"rig", {1, 0}}},
                         {{kStore, kUser, {3, 0}}, {kOtherStore, kUser, {4, 0}}}));
}

TEST(ACL, OrderCountsForEqualityButNotForEquivalence) {
  const HostEntry a(u"a", {1, 0});
  const HostEntry b(u"b", {1, 0});
  const ACL acl = MakeACL({a, b});
  EXPECT_NE(acl, MakeACL({b, a}));
  EXPECT_TRUE(acl.isEquivalent(MakeACL({b, a})));
  for (const ACL& other : {MakeACL({a, a}), MakeACL({a, b}, {}, true), MakeACL({a, b}, {ACE()})}) {
    EXPECT_NE(acl, other);
    EXPECT_FALSE(acl.isEquivalent(other));
    EXPECT_FALSE(other.isEquivalent(acl));
  }
}

TEST(ACL, AnAddressGetsTheRightsOfItsMostSpecificEntries) {
  const ACL acl = MakeACL({{u"198.51.*", {0x3, 0}},
                           {u"198.*", {0x10, 0}},
                           {u"198.51.*", {0x4, 0x1}},
                           {u"198.51.100.7", {0x20, 0}},
                           {u"198.51.100.7", {0x40, 0}},
                           {u"*", {0x80, 0}}});
  EXPECT_EQ(acl.hostRights(ParseAddress("198.51.100.7")), AccessRights(0x60, 0));
  EXPECT_EQ(acl.hostRights(ParseAddress("198.51.100.70")), AccessRights(0x6, 0x1));
  EXPECT_EQ(acl.hostRights(ParseAddress("198.5.1.1")), AccessRights(0x10, 0));
  EXPECT_EQ(acl.hostRights(ParseAddress("19.198.51.1")), AccessRights(0x80, 0));
  EXPECT_EQ(MakeACL({{u"10.1.*", {}}}).hostRights(ParseAddress("10.10.0.1")),
            AccessRights::unspecified());
}

TEST(ACL, EveryNameOfThisMachineMatchesEveryAddressOfIt) {
  const ACL acl = MakeACL({{u"127.*", {1, 0}}, {u"LocalHost", {2, 0}}, {u"127.0.0.9", {4, 0}}});
  EXPECT_EQ(acl.hostRights(ParseAddress("127.0.0.5")), AccessRights(6, 0));
}

TEST(ACL, ANameGetsTheRightsOfItsLongestDomainPatternUnlessAnAddressPatternMatches) {
  NameThisMachine(u"a.b.c");
  const HostEntry any(u"*", {1, 0});
  const std::pair<vel::Vector<HostEntry>, uint32_t> cases[] = {
      {{any, {u"*.b.c", {2, 0}}, {u"*.c", {4, 0}}, {u"*.b.c", {8, 0}}}, 0xA},
      {{any, {u"*.B.C", {2, 0}}, {u"*.b", {4, 0}}}, 1},
      {{any, {u"*.b.c", {2, 0}}, {u"127.*", {4, 0}}}, 4},
  };
  for (const auto& [hosts, granted] : cases) {
    EXPECT_EQ(MakeACL(hosts).hostRights(ParseAddress("127.0.0.1")), AccessRights(granted, 0));
  }
}

TEST(ACL, AnUnresolvableHostIsSkippedUnlessTheListIsStrict) {
  const vel::Vector<HostEntry> hosts = {{u"localhost", {1, 0}}, {kUnresolvable, {2, 0}}};
  const uint32_t address = ParseAddress("127.0.0.1");
  EXPECT_EQ(MakeACL(hosts).hostRights(address), AccessRights(1, 0));
  EXPECT_EQ(MakeACL(hosts, {}, true).hostRights(address), AccessRights::allDenied());
}

TEST(ACL, AnEmptyHostIsThisMachineEvenInAStrictList) {
  const uint32_t address = vel::osdep::GetRemoteHostAddress(u"");
  EXPECT_EQ(MakeACL({{u"", {1, 0}}}, {}, true).hostRights(address), AccessRights(1, 0));
}

TEST(ACL, AUsersOwnEntriesTakeThePlaceOfThoseOfTheGroups) {
  const AccessToken token(kStore, kUser, u"", {kGroup}, 0, vel::AbsTime::maximum());
  const ACE everyone(kOtherStore, kEveryoneGuid, {0x3, 0});
  const ACE group(kStore, kGroup, {0x4, 0x1});
  const ACE user(kStore, kUser, {0x1, 0});
  const std::pair<vel::Vector<ACE>, uint32_t> cases[] = {
      {{}, 0xFFFFFFFF},
      {{everyone, group}, 0x6},
      {{everyone, group, user}, 0x1},
      {{user, group, everyone, {kStore, kUser, {0x8, 0}}}, 0x9},
      {{{kOtherStore, kUser, {}}, {kOtherStore, kGroup, {}}, {kStore, kStranger, {}}}, 0},
  };
  for (const auto& [aces, granted] : cases) {
    EXPECT_EQ(MakeACL({{u"*", AccessRights::allGranted()}}, aces).tokenRights(token),
              Only(granted));
  }
}

TEST(ACL, ATokenNeedsBothItsHostAndItsPrincipalsAndMustNotHaveExpired) {
  const ACL acl = MakeACL({{u"10.1.*", {0x6, 0}}}, {{kStore, kEveryoneGuid, {0x3, 0}}});
  const auto token = [](const char* address, vel::AbsTime expiry = vel::AbsTime::maximum()) {
    return vel::RefPtr<IAccessToken>(
        new AccessToken(kStore, kUser, u"", {}, ParseAddress(address), expiry));
  };
  EXPECT_EQ(acl.tokenRights(token("10.1.2.3")), Only(0x2));
  EXPECT_EQ(acl.tokenRights(token("10.2.0.1")), AccessRights::allDenied());
  EXPECT_EQ(ACL().tokenRights(token("10.1.2.3", vel::AbsTime())), AccessRights::allDenied());
}

TEST(ACL, NobodyIsAUserOfTheDefaultStore) {
  ACL acl;
  EXPECT_EQ(acl.nobodyRights(), AccessRights::allGranted());
  acl.setACE({kStore, kNobodyGuid, {0x1, 0}});
  acl.setACE({vel::Guid(), kNobodyGuid, {0x2, 0}});
  EXPECT_EQ(acl.nobodyRights(), Only(0x2));
}

}  // namespace
}  // namespace kq::security
