#include "kq/dorvik/dorcfg/Fixture.h"
#include "security/Principals.h"

namespace kq::dorvik::dorcfg {
namespace {

using security::AccessRights;
using security::ACE;
using security::ACL;
using ConfigAccessLists = ConfigTest;

TEST_F(ConfigAccessLists, GrantsRightsToPrincipalsOfTheUserStore) {
  config->newSecurity(At("P"), u"everyone", true, true, true, false);
  config->newSecurity(At("P"), u"(Nobody)", false, false, true, true);
  config->newSecurity(At("P"), u"Everyone", true, true, false, false);

  ACL expected;
  expected.setACE(ACE({}, security::kEveryoneGuid, {0x1, 0}));
  expected.setACE(ACE({}, security::kNobodyGuid, {0xA, 0}));
  EXPECT_EQ(config->getACL(At("P")), expected);
}

TEST_F(ConfigAccessLists, AllowsAndDeniesHosts) {
  config->setProcessHostAccess(u"P", u"rig", true);
  config->setProcessHostAccess(u"P", u"*", false);

  ACL expected(false, false);
  expected.setHostEntry(u"*", AccessRights::allDenied());
  expected.setHostEntry(u"rig", AccessRights::allGranted());
  EXPECT_EQ(config->getACL(At("P")), expected);
}

TEST_F(ConfigAccessLists, StoresAListOnlyWhenItDiffers) {
  const uint64_t stamp = extension.getChangeStamp();
  config->setACL(At("P"), ACL());
  EXPECT_EQ(extension.getChangeStamp(), stamp);

  config->setACL(At("P"), OnlyHost(u"rig"));
  EXPECT_EQ(config->getACL(At("P")), OnlyHost(u"rig"));
  EXPECT_EQ(config->getACL(QuarnURL(uR"(\\localhost\P)")), OnlyHost(u"rig"));
}

TEST_F(ConfigAccessLists, SetsTheListsOfSeveralChildren) {
  for (const char16_t* name : {u"A", u"B", u"C"}) addMonad("P", name);
  config->setACLs(At("P"), {u"c", u"A"}, {OnlyHost(u"one"), OnlyHost(u"two")});
  EXPECT_EQ(config->getACL(At("P.A")), OnlyHost(u"two"));
  EXPECT_EQ(config->getACL(At("P.B")), ACL());
  EXPECT_EQ(config->getACL(At("P.C")), OnlyHost(u"one"));
}

TEST_F(ConfigAccessLists, ChangesNothingWhenRefused) {
  addMonad("P", u"A");
  const ACL acl = OnlyHost(u"rig");
  const std::string emptyPath = kInvalidArgument + "Path must have at least one component.";
  const std::string lengths = kInvalidArgument + "There must be one ACL for each name.";
  expectRefusals({
      {[&] { config->newSecurity(At("P"), u"Everyone", false, true, true, true); },
       kNonexistent + "User"},
      {[&] { config->newSecurity(At("P"), u"Guest", true, true, true, true); },
       kNonexistent + "Group"},
      {[&] { config->newSecurity(QuarnURL(u"P"), u"Guest", false, true, true, true); },
       kInvalidArgument + "path must be a machine relative URL with at least one component."},
      {[&] { config->getACL(At("")); }, emptyPath},
      {[&] { config->getACL(QuarnURL(u"P")); },
       kInvalidArgument + "Path must be machine relative or an absolute URL"},
      {[&] { config->setACL(At(""), acl); }, emptyPath},
      {[&] { config->setACLs(At(""), {}, {}); },
       kInvalidArgument + "parent must have at least one component."},
      {[&] {
         config->setACLs(At("P"), {u"A", u"B"}, {acl, acl});
       },
       kNonexistent + "Child Node: B"},
      {[&] { config->setACLs(At("P"), {u"A"}, {}); }, lengths},
      {[&] {
         config->setACLs(At("P"), {u"A"}, {acl, acl});
       },
       lengths},
  });
}

}  // namespace
}  // namespace kq::dorvik::dorcfg
