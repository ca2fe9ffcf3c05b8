#include "security/AccessToken.h"

#include <gtest/gtest.h>

#include "security/Principals.h"
#include "support/Bytes.h"
#include "support/Printers.h"

namespace kq::security {
namespace {

constexpr vel::Guid kUser(1, 0, 0, {});
constexpr vel::Guid kGroup(2, 0, 0, {});

TEST(AccessToken, IsIdentifiedByItsUserAlone) {
  const vel::Guid nobody(u"{BF314CE1-453F-11d3-BCE2-0000C0E58BBE}");
  const AccessToken renamed(kGroup, nobody, u"Administrator", {kGroup}, 1, vel::AbsTime());
  const AccessToken impostor(kGroup, kUser, u"(Nobody)", {kGroup}, 1, vel::AbsTime());
  EXPECT_TRUE(renamed.isNobody());
  EXPECT_FALSE(impostor.isNobody());
  EXPECT_TRUE(renamed == AccessToken(nobody, {}, 0));
  EXPECT_FALSE(renamed == impostor);
}

TEST(AccessToken, ExpiresAtItsTime) {
  const auto expiringAt = [](vel::AbsTime expiry) {
    return AccessToken({}, kUser, u"", {}, 0, expiry);
  };
  EXPECT_TRUE(expiringAt(vel::AbsTime::minimum()).isExpired());
  EXPECT_TRUE(expiringAt(vel::AbsTime::now() - vel::AbsTime(3600)).isExpired());
  EXPECT_FALSE(expiringAt(vel::AbsTime::now() + vel::AbsTime(3600)).isExpired());
  EXPECT_FALSE(AccessToken(kUser, {}, 0).isExpired());
}

TEST(AccessToken, ACloneIsTheSameWithOneReferenceOfItsOwn) {
  IAccessToken* token = new AccessToken(kGroup, kUser, u"Al", {kGroup}, 7, vel::AbsTime(5));
  token->addRef();
  IAccessToken* copy = token->clone();
  EXPECT_EQ(test::Serialized(*copy), test::Serialized(*token));
  EXPECT_EQ(token->release(), 0U);
  EXPECT_EQ(copy->getGroups(), vel::Vector<vel::Guid>({kGroup, kEveryoneGuid}));
  EXPECT_EQ(copy->release(), 0U);
}

}  // namespace
}  // namespace kq::security
