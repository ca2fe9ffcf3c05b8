#include "security/AccessRights.h"

#include <gtest/gtest.h>

#include "security/ACE.h"
#include "security/HostEntry.h"
#include "security/HostPatterns.h"
#include "support/Printers.h"

namespace kq::security {
namespace {

TEST(AccessRights, EachRightHasOneOfThreeStates) {
  EXPECT_EQ(AccessRights(1, 2).getState(3), AccessState::Granted);
  EXPECT_EQ(AccessRights(0, 2).getState(3), AccessState::Denied);
  EXPECT_EQ(AccessRights(4, 8).getState(3), AccessState::Unspecified);

  AccessRights rights(0x3, 0xC);
  rights.setState(0x4, AccessState::Granted);
  rights.setState(0x1, AccessState::Denied);
  EXPECT_EQ(rights, AccessRights(0x6, 0x9));
  rights.setState(0xA, AccessState::Unspecified);
  EXPECT_EQ(rights, AccessRights(0x4, 0x1));
  rights.fillUnspecified(true);
  EXPECT_EQ(rights, AccessRights(0xFFFFFFFE, 0x1));

  rights = AccessRights();
  rights.fillUnspecified(false);
  EXPECT_EQ(rights, AccessRights(3, 0xFFFFFFFC));
}

TEST(AccessRights, ADenialFromEitherSideWinsAMerge) {
  AccessRights rights(0x3, 0x4);
  rights.merge({0xC, 0x2});
  EXPECT_EQ(rights, AccessRights(0x9, 0x6));
}

TEST(AccessRights, EntriesAreOrderedByWhomTheyNameAndThenByRights) {
  EXPECT_LT(AccessRights(1, 0xFFFFFFFF), AccessRights(0x80000000, 0));
  const vel::Guid low(0x100, 0, 0, {});
  const vel::Guid high(0x001, 0, 0, {});
  EXPECT_LT(ACE(low, high, {9, 0}), ACE(high, low, {1, 0}));
  EXPECT_LT(ACE(low, low, {9, 0}), ACE(low, high, {1, 0}));
  EXPECT_LT(HostEntry(u"a", {9, 0}), HostEntry(u"B", {1, 0}));
  EXPECT_LT(HostEntry(u"A", {1, 0}), HostEntry(u"a", {1, 2}));
}

TEST(HostPatterns, TellTheWaysOfNamingAHostApart) {
  const struct {
    bool (*test)(vel::WideView);
    std::vector<vel::WideString> accepted, refused;
  } cases[] = {
      {IsAddressPattern,
       {u"*", u"1.*", u"255.255.255.*"},
       {u"256.*", u"1.2.3.4.*", u"1.2", u"1.*.3", u"", u".*", u"0001.*", u"1*", u"a.*"}},
      {IsDomainPattern,
       {u"*", u"*.a.b"},
       {u"*a", u"a.*", u"*.a.", u"*..a", u"**", u"*.", u"*.*", u"*.a b", u""}},
      {IsHostName, {u"a", u"a-1.b"}, {u"", u".a", u"a.", u"a..b", u"a/b"}},
      {IsIPAddress, {u"10.1.2.3"}, {u"0.0.0.0", u"255.255.255.255", u"10.*", u"rig", u""}},
  };
  for (const auto& [test, accepted, refused] : cases) {
    for (const auto& host : accepted) EXPECT_PRED1(test, host);
    for (const auto& host : refused) EXPECT_FALSE(test(host)) << testing::PrintToString(host);
  }
}

}  // namespace
}  // namespace kq::security
