#include "platform/Registry.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "support/System.h"
#include "support/TempFolder.h"

namespace kq::platform {
namespace {

class Registry : public testing::Test {
 protected:
  ~Registry() override { CloseKey(key_); }

  uint32_t create() { return CreateKey(machine_, "Software\\Orvanta\\Rig", kAccess, key_); }

  static constexpr uint32_t kAccess = kKeyQueryValue | kKeySetValue;
  KeyHandle machine_ = RootKey(RegistryRoot::LocalMachine);
  KeyHandle key_ = nullptr;
};

TEST_F(Registry, WideQueriesConvertTextsOnlyAndTellTheRoomThatTheyNeed) {
  ASSERT_EQ(create(), kErrorSuccess);
  ASSERT_EQ(SetValue(key_, "Text", kRegString, "abc", 4), kErrorSuccess);
  ASSERT_EQ(SetValue(key_, "Bytes", kRegBinary, "abc", 4), kErrorSuccess);
  CloseKey(key_);
  ASSERT_EQ(OpenKey(machine_, u"SOFTWARE\\orvanta\\RIG\\", kKeyQueryValue | kKeyView64, key_),
            kErrorSuccess);

  std::array<char16_t, 4> text{u'?', u'?', u'?', u'?'};
  uint32_t type = 0;
  uint32_t size = 7;
  EXPECT_EQ(QueryValue(key_, u"TEXT", type, text.data(), size), kErrorMoreData);
  ASSERT_EQ(size, 8u);
  EXPECT_EQ(QueryValue(key_, u"TEXT", type, text.data(), size), kErrorSuccess);
  EXPECT_EQ(text, (std::array<char16_t, 4>{u'a', u'b', u'c', 0}));
  EXPECT_EQ(type, kRegString);

  EXPECT_EQ(QueryValue(key_, u"Bytes", type, nullptr, size), kErrorSuccess);
  EXPECT_EQ(size, 4u);
}

// On Linux the registry is a file that people read and edit.
class RegistryFile : public Registry {
 protected:
  void SetUp() override {
    if (test::IsWindows()) GTEST_SKIP() << "the system keeps the registry";
    test::EnterScratchMachine(home_.native());
  }

  const test::TempFolder home_;
};

TEST_F(RegistryFile, KeepsWhatWasWrittenByHand) {
  home_.write("registry.txt",
              "# The rig.\r\n[HKEY_LOCAL_MACHINE\\Software\\Orvanta\\Rig]\r\n"
              "Path=text:Z:\\pr\xC3\xBC"
              "f=1\r\n\nRetries=number:3");
  ASSERT_EQ(create(), kErrorSuccess);
  std::array<char16_t, 16> text{};
  uint32_t type = 0;
  uint32_t size = sizeof text;
  ASSERT_EQ(QueryValue(key_, u"path", type, text.data(), size), kErrorSuccess);
  EXPECT_EQ(std::u16string(text.data()), u"Z:\\pr\u00FCf=1");

  ASSERT_EQ(SetValue(key_, "[a=b]", kRegBinary, "\0\xFF%z", 4), kErrorSuccess);
  EXPECT_EQ(home_.read("registry.txt"),
            "[HKEY_LOCAL_MACHINE\\Software\\Orvanta\\Rig]\n"
            "Path=text:Z:\\pr\xC3\xBC"
            "f=1\n"
            "Retries=number:3\n"
            "%5Ba%3Db]=3:%00%FF%25z\n\n");
}

TEST_F(RegistryFile, FollowsTheHomeFolderAsItIsSetAtTheTime) {
  test::SetEnvironment("HOSKEL_HOME", "");
  for (const auto& [variable, file] : {std::pair{"HOME", ".local/share/hoskel/registry.txt"},
                                       std::pair{"XDG_DATA_HOME", "hoskel/registry.txt"},
                                       std::pair{"HOSKEL_HOME", "registry.txt"}}) {
    test::SetEnvironment("XDG_DATA_HOME", "");
    test::SetEnvironment(variable, home_.native().string());
    EXPECT_FALSE(home_.holds(file));
    EXPECT_EQ(SetValue(machine_, "A", kRegBinary, "", 0), kErrorSuccess);
    EXPECT_TRUE(home_.holds(file)) << variable;
  }
}

TEST_F(RegistryFile, IsNeverOverwrittenWhenDamaged) {
  for (const char* text : {"A=text:no key", "[K", "[]", "[K\\\\L]", "[K]\nA", "[K]\nA=text",
                           "[K]\nA=text:%4", "[K]\nA=word:1", "[K]\nA=number:4294967296"}) {
    home_.write("registry.txt", text);
    EXPECT_EQ(create(), kErrorBadDatabase) << text;
    EXPECT_EQ(SetValue(machine_, "A", kRegBinary, "", 0), kErrorBadDatabase) << text;
    EXPECT_EQ(home_.read("registry.txt"), text);
  }
}

}  // namespace
}  // namespace kq::platform
