/*
 * Covers how a plug-in library is found and let go: its file name gives the name of the entry
 * point, loading fails if something is missing, and a plug-in object that is set directly is
 * released when replaced or when the library ends.
 */
#include "kq/dorvik/MonadLibrary.h"

#include <gtest/gtest.h>

#include "kq/vel/osdep/OSException.h"
#include "setup/SetUp.h"

namespace kq::dorvik {
namespace {

TEST(MonadLibrary, TheEntryPointIsNamedAfterTheFile) {
  // Only the part after the last backslash counts, in lower case and without its extension, so the
  // dot in the folder's name does no harm.
  EXPECT_EQ(MonadEntryPointName(u"C:\\x.y\\Tag.DLL").view(), u"kq_monads_tag_NewMonadLibrary");
  EXPECT_EQ(MonadEntryPointName(u"\\.dll").view(), u"kq_monads__NewMonadLibrary");
  for (const char16_t* path : {u"", u".dll", u"x.dl", u"Tag.so", u"Tag.dlls", u"Tagdll"})
    EXPECT_THROW(MonadLibrary{path}, vel::InvalidArgument);
}

TEST(MonadLibrary, NeedsTheLibraryAndItsEntryPoint) {
  for (const char16_t* file : {u"\\missing.dll", u"\\zezez.dll"})
    EXPECT_THROW(MonadLibrary(setup::CompanionFolder() + file), vel::osdep::WinError);
}

struct CountingPlugIn final : IMonadLibrary {
  IMonadClass* getClass(const vel::WideString& /*className*/) override { return nullptr; }
  vel::Vector<vel::WideString>& getClassNames(vel::Vector<vel::WideString>& names) override {
    return names;
  }
  void release() override { ++releases; }

  int releases = 0;
};

TEST(MonadLibrary, ReleasesEachPlugInObjectOnce) {
  CountingPlugIn first;
  CountingPlugIn second;
  {
    MonadLibrary library(&first);
    // Setting the same object again must not release it, as it is still in use.
    library.setPlugin(&first);
    EXPECT_EQ(first.releases, 0);
    library.setPlugin(nullptr);
    EXPECT_THROW(library.getClass(u"Tag"), vel::InitializationFailure);
    library.setPlugin(&second);
  }
  // The first was released on being replaced by null, the second by the library's destructor. Both
  // are declared outside the block to outlive it.
  EXPECT_EQ(first.releases, 1);
  EXPECT_EQ(second.releases, 1);
}

}  // namespace
}  // namespace kq::dorvik
