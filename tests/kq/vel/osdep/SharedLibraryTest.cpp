/*
 * Drives SharedLibrary with a small module, test_counter, whose NextCount function returns a count
 * that goes up with each call. That count is the probe for lifetime: a number that continues means
 * the module stayed in memory, and a 1 means it was loaded afresh. The tests therefore depend on
 * no other owner holding the module when they expect a 1. Failures are compared by system error
 * code and by the line that the exception carries.
 */
#include "kq/vel/osdep/SharedLibrary.h"

#include <optional>

#include <gtest/gtest.h>

#include "kq/vel/osdep/FileSystem.h"
#include "kq/vel/osdep/OSException.h"
#include "kq/vel/osdep/Path.h"
#include "platform/Modules.h"
#include "support/Printers.h"
#include "support/System.h"
#include "support/TempFolder.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

constexpr char16_t kCounter[] = u"test_counter";

// Starts again at 1 when the module has been unloaded.
int NextCount(const SharedLibrary& library) {
  return reinterpret_cast<int (*)()>(library.getSymbol("NextCount"))();
}

WinError SymbolError(const SharedLibrary& library, const char16_t* name) {
  // With true as its second argument, getSymbol reports a failure as null; without it, the same
  // failure is thrown.
  EXPECT_EQ(library.getSymbol(name, true), nullptr);
  try {
    library.getSymbol(name);
  } catch (const WinError& error) {
    return error;
  }
  // Reached when nothing was thrown; the 0 then fails the caller's comparison with 9999 or 127.
  return WinError(0);
}

TEST(SharedLibrary, AddsTheExtensionOnlyToAFileNameWithoutOne) {
  EXPECT_EQ(NormalizeLibraryName(u"mpr"), u"mpr.dll");
  // The dot in the folder x.y is not an extension, so the file name lib still gets one.
  EXPECT_EQ(NormalizeLibraryName(uR"(C:\x.y\lib)"), uR"(C:\x.y\lib.dll)");
  for (const char16_t* name : {u"", u"mpr.dll", u"a.b", uR"(C:\dir\)"}) {
    EXPECT_EQ(NormalizeLibraryName(name), name);
  }
}

TEST(SharedLibrary, ReportsAFailureOnlyWhenASymbolIsAskedFor) {
  for (const char* name : {"", "no_such_library", R"(Q:\test_counter)"}) {
    const WinError error = SymbolError(SharedLibrary(name, true, false), u"NextCount");
    EXPECT_STREQ(error.what(), "library not loaded");
    EXPECT_EQ(error.osErrorCode(), 9999u);
    EXPECT_EQ(error.line(), 159u);
  }
  const WinError error = SymbolError(SharedLibrary(kCounter, true, false), u"Missing");
  EXPECT_EQ(error.osErrorCode(), 127u);
  EXPECT_EQ(error.line(), 169u);
}

TEST(SharedLibrary, KeepsTheModuleUntilItsLastOwnerLetsGo) {
  std::optional<SharedLibrary> first(std::in_place);
  first->open(kCounter);
  // A second open is refused even though load has not been called yet.
  EXPECT_TRUE(
      test::ThrowsAt<InvalidOperation>("SharedLibrary", 755, [&] { first->open(kCounter); }));
  first->load();
  EXPECT_EQ(NextCount(*first), 1);

  SharedLibrary second;
  second = *first;
  // The assignment made second an owner too, so the module survives this and the count goes on to
  // 2.
  first.reset();
  EXPECT_EQ(NextCount(second), 2);

  second.unload();
  EXPECT_FALSE(SharedLibrary(second).isLoaded());
  second.load();
  EXPECT_EQ(NextCount(second), 1);
  second = SharedLibrary();

  EXPECT_EQ(NextCount(SharedLibrary(kCounter, true, false)), 1);
  // With false as the second argument the module outlives its object, which is why the next line
  // continues at 2 instead of 1.
  EXPECT_EQ(NextCount(SharedLibrary(kCounter, false, false)), 1);
  EXPECT_EQ(NextCount(SharedLibrary(kCounter, true, false)), 2);
}

TEST(SharedLibrary, LoadsByPathAndKnowsWhereAnAddressLies) {
  const auto pathOf = [](const SharedLibrary& library) {
    return WideString(platform::ModulePathOf(library.getSymbol("NextCount")).value());
  };
  const test::TempFolder folder;
  const WideString copy(folder.path(test::IsWindows() ? u"Plugin.dll" : u"Plugin.so"));
  CopyFileContents(pathOf(SharedLibrary(kCounter, true, false)), copy, false);

  for (const bool loadWide : {false, true}) {
    EXPECT_EQ(pathOf(SharedLibrary(folder.path(u"Plugin.DLL").c_str(), true, loadWide)), copy);
  }

  const WideString before = SetWorkingDirectory(folder.path().c_str());
  // The relative path is resolved here, while the folder is the working directory; the symbol is
  // looked up after the directory has been set back.
  const SharedLibrary relative(u".\\Plugin", true, false);
  SetWorkingDirectory(before);
  EXPECT_EQ(pathOf(relative), copy);
  // The array belongs to the test program itself, so its address leads to the executable.
  EXPECT_EQ(platform::ModulePathOf(kCounter), platform::ExecutablePath());
}

}  // namespace
}  // namespace kq::vel::osdep
