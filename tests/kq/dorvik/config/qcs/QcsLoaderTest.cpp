#include "kq/dorvik/config/qcs/QcsLoader.h"

#include "kq/dorvik/config/qcs/Fixture.h"
#include "kq/vel/osdep/HostName.h"
#include "kq/vel/osdep/RegKey.h"

namespace kq::dorvik::config::qcs {
namespace {

using vel::osdep::RegKey;

void Register(const WideString& name, const WideString& value,
              uint32_t root = RegKey::LocalMachine) {
  RegKey(root, u"Fenmark", false, true).setString(name, value);
}

void RegisterLibraries(const WideString& name = u"SelfRegisteredQcsPath") {
  Register(name, setup::CompanionFolder() + u'\\');
}

// The ten texts in the order of QcsValue, with a dash for an absent one.
std::string RegisteredTexts() {
  QcsLoader loader;
  std::string all;
  for (int i = 0; i < 10; ++i) {
    const vel::AnsiString text(loader.narrowText(static_cast<QcsValue>(i)));
    EXPECT_EQ(WideString(loader.wideText(static_cast<QcsValue>(i))), WideString(text));
    all += text.empty() ? "-" : text.view();
  }
  return all;
}

TEST(QcsLoader, AbsentValuesFallBackOnMoreGeneralOnes) {
  const std::tuple<const char16_t*, const char16_t*, const char*> additions[] = {
      {u"CurrentQcsVersion", u"b", "----------"},
      {u"SelfRegisteredQcsVersion", u"d", "----------"},
      {u"CurrentVersion", u"f", "----------"},
      {u"Command", u"g", "----------"},
      {u"SelfRegisteredVersion", u"i", "----------"},
      {u"CurrentPath", u"e", "efefefgefg"},
      {u"SelfRegisteredPath", u"h", "efhiefghi-"},
      {u"SelfRegisteredCommand", u"j", "efhiefghij"},
      {u"CurrentQcsPath", u"a", "ababefghij"},
      {u"SelfRegisteredQcsPath", u"c", "abcdefghij"},
      {u"SelfRegisteredVersion", u"123456789012345", "abcdefgh123456789012345j"},
      {u"SelfRegisteredVersion", u"1234567890123456", "abcdefgh-j"},
  };
  for (const auto& [name, value, expected] : additions) {
    Register(name, value);
    EXPECT_EQ(RegisteredTexts(), expected);
  }

  Register(u"Command", u"x", RegKey::LocalMachine32);
  Register(u"SelfRegisteredVersion", u"y", RegKey::LocalMachine32);
  EXPECT_EQ(RegisteredTexts(), "abcdefghyj");
}

TEST(QcsLoader, TriesAgainAfterAFailedLoad) {
  EXPECT_EQ(MessageOf<QCSException>([] { Configuration(); }),
            "Failed to get FMK Configuration interface for Dorvik: 0x80004005");
  Register(u"CurrentPath", u"Z:\\nowhere\\");
  const LibraryReference stillHeld;
  EXPECT_THROW(Configuration(), QCSException);

  RegisterLibraries(u"CurrentPath");
  EXPECT_EQ(Configuration().countObjects(), 0U);
}

TEST(QcsLoader, TheLastUserUnloadsUnlessTheCountWasCapped) {
  QcsLoader loader;
  EXPECT_EQ(loader.finalize(), hresult::kFail);
  RegisterLibraries();
  loader.initialize();
  loader.initialize();
  Register(u"SelfRegisteredQcsPath", u"Z:\\nowhere\\");
  EXPECT_EQ(loader.finalize(), hresult::kOk);
  EXPECT_TRUE(loader.isLoaded());
  EXPECT_EQ(loader.finalize(), hresult::kOk);
  EXPECT_FALSE(loader.isLoaded());
  EXPECT_EQ(loader.u32ToString(1), nullptr);
  EXPECT_EQ(loader.guidFromString(IqcsBlob::kId.toString().c_str()), kZeroGuid);

  RegisterLibraries();
  for (int i = 0; i < 1'000'005; ++i) loader.initialize();
  Register(u"SelfRegisteredQcsPath", u"Z:\\nowhere\\");
  for (int i = 0; i < 1'000'010; ++i) ASSERT_EQ(loader.finalize(), hresult::kOk);
  EXPECT_TRUE(loader.isLoaded());
}

TEST(QcsLoader, ReachesEveryFunctionOfTheLibraries) {
  RegisterLibraries();
  QcsLoader loader;
  const auto take = [&](char16_t* text) {
    std::u16string copy(text);
    loader.free(text);
    return copy;
  };
  const char16_t* blobId = u"{1E1D57D1-2B2D-11D3-8001-006097B78002}";
  EXPECT_EQ(take(loader.u32ToString(4294967295)), u"4294967295");
  EXPECT_EQ(take(loader.guidToString(IqcsBlob::kId)), blobId);
  EXPECT_EQ(loader.guidFromString(blobId), IqcsBlob::kId);
  EXPECT_EQ(loader.guidFromString(u"no Guid"), kZeroGuid);

  HResult result = hresult::kOk;
  EXPECT_FALSE(loader.getConfigurationEx(nullptr, result));
  EXPECT_EQ(result, hresult::kInvalidPointer);

  // What was opened outside an initialisation stays usable after one.
  const ComPtr<IqcsStorage> storage = loader.getConfiguration(nullptr, 0);
  ASSERT_TRUE(storage);
  loader.initialize();
  loader.finalize();
  ComPtr<IqcsEnumID> ids;
  EXPECT_EQ(storage->EnumObjects(nullptr, ids.put()), hresult::kOk);
}

TEST(Configuration, GetsARootOnlyWhenAskedToCreateOne) {
  RegisterLibraries();
  Configuration configuration;
  EXPECT_THROW(configuration.getRoot(), QCSDorvikObjNotFound);
  EXPECT_EQ(configuration.countObjects(), 0U);

  const Dorvik root = configuration.getOrCreateRoot();
  EXPECT_EQ(configuration.getOrCreateRoot(), root);
  EXPECT_EQ(configuration.countObjects(), 2U);
  EXPECT_TRUE(root.findProject(u"Default").isActive());

  const SharedLock lock(configuration);
  Dorvik::create(configuration);
  configuration.commit();
  EXPECT_EQ(configuration.getRoot(), root);
  EXPECT_EQ(configuration.getOrCreateRoot(), root);
}

TEST(Configuration, OfANamedMachineOpensOnlyOnThatMachine) {
  RegisterLibraries();
  vel::Guid id;
  {
    const Configuration local;
    ComPtr<IqcsConfiguration3> identity;
    ASSERT_EQ(Query(local.storage(), identity), hresult::kOk);
    ASSERT_EQ(identity->GetConfigurationId(&id), hresult::kOk);
  }
  for (const WideString& name : {WideString(u"LocalHost"), vel::osdep::GetCachedLocalHostName()}) {
    Configuration named(name);
    EXPECT_TRUE(named.isConfiguration(id));
    EXPECT_FALSE(named.isConfiguration(vel::Guid()));
  }
  EXPECT_THROW(Configuration(u"203.0.113.7"), QCSDvkCfgInterfaceNotFound);
}

}  // namespace
}  // namespace kq::dorvik::config::qcs
