/*
 * Checks the questions asked about the system's version, first for the running system and then for
 * made-up versions. Terminal services are absent on 9x and present on NT from 5.1; version 5.0
 * asks the system for its suite, and version 4 goes by a registry value that the last test
 * rewrites.
 */
#include "kq/vel/osdep/OSVersion.h"

#include <gtest/gtest.h>

#include "kq/vel/osdep/RegKey.h"

namespace kq::vel::osdep {
namespace {

using platform::kPlatformId9x;
using platform::kPlatformIdNt;

TEST(OSVersion, TheRunningSystemIsAModernNT) {
  EXPECT_EQ(GetPlatform(), kPlatformNT);
  EXPECT_GE(GetOSVersion().major, 6u);
  EXPECT_FALSE(IsWindows2000() || IsWindowsXP() || IsWindowsVista());
  EXPECT_TRUE(IsTerminalServices());
}

TEST(OSVersion, TerminalServicesDependOnPlatformAndVersion) {
  EXPECT_EQ(GetPlatform({kPlatformId9x, 4, 10}), kPlatform9x);
  EXPECT_EQ(GetPlatform({0, 3, 1}), kPlatformNT);
  EXPECT_FALSE(IsTerminalServices({kPlatformId9x, 6, 0}));
  EXPECT_TRUE(IsTerminalServices({kPlatformIdNt, 6, 0}));
  EXPECT_TRUE(IsTerminalServices({kPlatformIdNt, 5, 1}));
  EXPECT_EQ(IsTerminalServices({kPlatformIdNt, 5, 0}), platform::HasTerminalSuite());
}

TEST(OSVersion, BeforeVersion5TheFirstProductSuiteDecides) {
  RegKey options(RegKey::LocalMachine, u"SYSTEM\\CurrentControlSet\\Control\\ProductOptions", false,
                 true, u"");
  const auto withSuites = [&](const WideString& suites) {
    options.setString(u"ProductSuite", suites);
    return IsTerminalServices({kPlatformIdNt, 4, 0});
  };
  // The length of 26 counts the null between the names (15 + 1 + 10); without it the text would
  // end there. Only the first name is compared, and its case matters.
  EXPECT_TRUE(withSuites(WideString(u"Terminal Server\0Enterprise", 26)));
  EXPECT_FALSE(withSuites(WideString(u"Enterprise\0Terminal Server", 26)));
  EXPECT_FALSE(withSuites(u"terminal server"));
  EXPECT_FALSE(withSuites(WideString(300, u'x')));
  options.deleteValue(u"ProductSuite");
  EXPECT_FALSE(IsTerminalServices({kPlatformIdNt, 4, 0}));
}

}  // namespace
}  // namespace kq::vel::osdep
