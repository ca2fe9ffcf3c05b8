#include "kq/dorvik/IGetInterface.h"
#include "kq/dorvik/dorcfg/Fixture.h"
#include "kq/vel/osdep/HostName.h"

namespace kq::dorvik::dorcfg {
namespace {

TEST_F(ConfigTest, HandsOutItsInterfacesByNumber) {
  auto& source = dynamic_cast<IGetInterface&>(*config);
  const vel::Interface* own = config.get();
  for (const uint32_t id : {1200, 1210}) EXPECT_EQ(source.getInterface(id), own);
  for (const uint32_t id : {0, 1201}) EXPECT_EQ(source.getInterface(id), nullptr);
}

TEST_F(ConfigTest, OpensAMachineByName) {
  vel::RefPtr<IConfig2> named;
  EXPECT_THROW(NewRemoteConfig(named.put(), u"192.0.2.1"), qcs::QCSDvkCfgInterfaceNotFound);
  NewRemoteConfig(named.put(), vel::osdep::GetCachedLocalHostName());
  named->newMonad(u"Tag", u"V", At("P"), VarData::newDictionary(), false);
  EXPECT_EQ(childrenOf("P"), Names{"V"});
  EXPECT_EQ(named.detach()->release(), 0U);
}

TEST_F(ConfigTest, CreatesNoRoot) {
  {
    const qcs::SharedLock lock(database.configuration);
    DeleteObject(database.root);
    database.configuration.commit();
  }
  EXPECT_THROW(OpenConfig(), qcs::QCSDorvikObjNotFound);
  EXPECT_EQ(objectCount(), 0U);
}

TEST(DefaultDatabaseURL, NamesTheDefaultDatabaseOfThisMachine) {
  EXPECT_EQ(DefaultDatabaseURL().getString(),
            u"\\\\" + vel::osdep::GetCachedLocalHostName() + u"\\Default_Database");
}

}  // namespace
}  // namespace kq::dorvik::dorcfg
