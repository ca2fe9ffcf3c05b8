/*
 * Checks registry keys: storing and reading each type of value, the errors reported, listing and
 * deleting, separate roots and views, and writers at work at the same time. Most tests make the
 * key "Rig" through Created, write to it and read it back through the same or a second RegKey.
 * SetRaw goes beneath the class to the platform layer for values of unexpected form. The tests
 * share that key's name and count on finding it without leftovers, as their exact lists and counts
 * show.
 */
#include "kq/vel/osdep/RegKey.h"

#include <functional>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "kq/vel/osdep/OSException.h"
#include "platform/Errors.h"
#include "support/AnsiLetters.h"
#include "support/ChildProcess.h"
#include "support/Printers.h"
#include "support/System.h"
#include "support/Throws.h"

namespace kq::vel::osdep {
namespace {

using Names = std::set<std::u16string>;
using test::ThrowsAt;

// The two flags ask for a key that can be written and for its creation if it is missing. Without a
// further argument the path lies under Software\Orvanta, as the full paths used elsewhere show.
RegKey Created(const WideString& subKey, uint32_t root = RegKey::LocalMachine) {
  return {root, subKey, false, true};
}

// A set makes the checks independent of the order of listing, and its plain strings compare case
// exactly, which WideString doesn't.
Names SetOf(const Vector<WideString>& names) {
  Names set;
  for (const WideString& name : names) set.emplace(name.view());
  return set;
}

// Stores what RegKey itself would never write.
void SetRaw(const char* name, uint32_t type, std::string_view bytes) {
  platform::KeyHandle key = nullptr;
  // A failed assertion here leaves only this function; the test that called it goes on.
  ASSERT_EQ(platform::CreateKey(platform::RootKey(platform::RegistryRoot::LocalMachine),
                                "Software\\Orvanta\\Rig", platform::kKeySetValue, key),
            0u);
  EXPECT_EQ(platform::SetValue(key, name, type, bytes.data(), uint32_t(bytes.size())), 0u);
  platform::CloseKey(key);
}

TEST(RegKey, KeepsEveryTypeOfValueUnderAnyName) {
  // Names and texts pass through the ANSI code page.
  const WideString awkward(u" [a]=b:%41#\r\n\\" + test::LettersOfAnsiCodePage().lower + u" ");
  std::string bytes;
  // The cast wraps after 255, so all byte values occur, nulls among them, many times over.
  for (int byte = 0; byte < 5000; ++byte) bytes += static_cast<char>(byte);
  {
    RegKey key = Created(u"Rig\\[50%]");
    key.setString(awkward, awkward);
    key.setString(u"", u"");
    key.setString(u"Count", u"replaced below");
    // Names ignore case, so this replaces the text with a number, type and all. The list of names
    // below shows that the first spelling stays.
    key.setDWORD(u"COUNT", 0xFFFFFFFE);
    key.setBinary(u"Bytes", bytes.data(), uint32_t(bytes.size()));
    key.setBinary(u"None", nullptr, 0);
  }

  // The empty last argument takes away the usual prefix, so the whole path is given, in another
  // case to show that keys ignore it too.
  const RegKey key(RegKey::LocalMachine, u"SOFTWARE\\orvanta\\rig\\[50%]", true, false, u"");
  EXPECT_EQ(key.getString(awkward).view(), awkward.view());
  EXPECT_EQ(key.getString(u"", u"fallback"), u"");
  EXPECT_EQ(key.getDWORD(u"count", 1), 0xFFFFFFFE);
  // The old content must be replaced, not added to, and a value without bytes must leave the
  // buffer empty.
  AutoBuffer buffer("old", 3);
  key.getBinary(u"Bytes", buffer);
  EXPECT_EQ(buffer, AutoBuffer(bytes.data(), uint32_t(bytes.size())));
  key.getBinary(u"None", buffer);
  EXPECT_TRUE(buffer.empty());

  // The class has codes of its own: 0 for text, 1 for a number and 2 for bytes.
  EXPECT_EQ(key.getValueType(u""), 0u);
  EXPECT_EQ(key.getValueType(u"Count"), 1u);
  EXPECT_EQ(key.getValueType(u"Bytes"), 2u);
  EXPECT_EQ(SetOf(key.valueNames()), (Names{awkward.c_str(), u"", u"Count", u"Bytes", u"None"}));
}

TEST(RegKey, ReadsOnlyValuesOfTheRightType) {
  // The 7 bytes include the terminating null, which the next value lacks. The text comes back with
  // its variable unexpanded.
  SetRaw("Expandable", platform::kRegExpandString, {"%PATH%", 7});
  SetRaw("Unterminated", platform::kRegString, std::string_view("abcdef").substr(0, 3));
  // Two bytes where a number needs four, so even its own type's getter refuses it.
  SetRaw("Short", platform::kRegDword, "12");
  const RegKey key(RegKey::LocalMachine, u"Rig");
  EXPECT_EQ(key.getString(u"Expandable"), u"%PATH%");
  EXPECT_EQ(key.getString(u"Unterminated"), u"abc");

  AutoBuffer buffer;
  EXPECT_TRUE(ThrowsAt<InvalidOperation>("RegKey", 298, [&] { key.getString(u"Short"); }));
  EXPECT_TRUE(ThrowsAt<InvalidOperation>("RegKey", 323, [&] { key.getDWORD(u"Unterminated"); }));
  EXPECT_TRUE(ThrowsAt<InvalidOperation>("RegKey", 323, [&] { key.getDWORD(u"Short"); }));
  EXPECT_TRUE(ThrowsAt<InvalidOperation>("RegKey", 353, [&] { key.getBinary(u"Short", buffer); }));
  EXPECT_TRUE(ThrowsAt<InvalidOperation>("RegKey", 421, [&] { key.getValueType(u"Expandable"); }));
  // With a fallback, neither a missing value nor one of the wrong type throws.
  for (const char16_t* name : {u"Short", u"Missing"}) {
    EXPECT_EQ(key.getString(name, u"fallback"), u"fallback");
    EXPECT_EQ(key.getDWORD(name, 7), 7u);
  }
}

TEST(RegKey, ReportsTheRegistrysOwnErrors) {
  using namespace platform;
  RegKey key = Created(u"Rig");
  Created(u"Rig\\Parent\\Child");
  RegKey readOnly(RegKey::LocalMachine, u"Rig");
  // This object keeps its handle while the key is deleted through its parent, so its later calls
  // meet a key that is gone.
  const RegKey deleted(key, u"Deleted", false, true);
  key.deleteSubKey(u"Deleted");
  AutoBuffer buffer;

  // Each case names the place that must throw as well as the system's error, so the same error
  // from another call doesn't pass. The key "Parent" can't be deleted because it still has a
  // child.
  const struct {
    uint32_t line;
    uint32_t error;
    std::function<void()> action;
  } cases[] = {
      {159, kErrorFileNotFound, [] { const RegKey none(RegKey::LocalMachine, u"Missing"); }},
      {159, kErrorInvalidHandle, [] { const RegKey none(7, u"Rig"); }},
      {212, kErrorFileNotFound, [&] { const RegKey none(key, u"Missing"); }},
      {284, kErrorFileNotFound, [&] { key.getString(u"Missing"); }},
      {311, kErrorFileNotFound, [&] { key.getDWORD(u"Missing"); }},
      {336, kErrorFileNotFound, [&] { key.getBinary(u"Missing", buffer); }},
      {369, kErrorAccessDenied, [&] { readOnly.setString(u"A", u""); }},
      {384, kErrorAccessDenied, [&] { readOnly.setDWORD(u"A", 1); }},
      {399, kErrorAccessDenied, [&] { readOnly.setBinary(u"A", "a", 1); }},
      {410, kErrorFileNotFound, [&] { key.getValueType(u"Missing"); }},
      {432, kErrorFileNotFound, [&] { key.deleteValue(u"Missing"); }},
      {442, kErrorFileNotFound, [&] { key.deleteSubKey(u"Missing"); }},
      {442, kErrorAccessDenied, [&] { key.deleteSubKey(u"Parent"); }},
      {459, kErrorKeyDeleted, [&] { deleted.subKeyNames(); }},
      {502, kErrorKeyDeleted, [&] { deleted.valueNames(); }},
  };
  for (const auto& failure : cases) {
    // A WinError is caught by hand because its system error code is checked as well as its line.
    try {
      failure.action();
      ADD_FAILURE() << "nothing thrown at " << failure.line;
    } catch (const WinError& error) {
      EXPECT_EQ(error.line(), failure.line);
      EXPECT_EQ(error.osErrorCode(), failure.error) << failure.line;
    }
  }
}

TEST(RegKey, ListsAndDeletesDirectChildrenOnly) {
  RegKey rig = Created(u"Rig");
  EXPECT_TRUE(rig.subKeyNames().empty());
  // "Rig2" begins like "Rig" but is no child of it, and of "A\Deep" only "A" may be listed.
  for (const char16_t* path : {u"RIG\\A\\Deep", u"Rig\\A B", u"Rig\\Longest name", u"Rig2\\C"})
    Created(path);
  EXPECT_EQ(SetOf(rig.subKeyNames()), (Names{u"A", u"A B", u"Longest name"}));

  // A path of several levels deletes just its last key, so "A" stays in the list.
  rig.deleteSubKey(u"a\\deep");
  rig.deleteSubKey(u"a b");
  EXPECT_EQ(SetOf(rig.subKeyNames()), (Names{u"A", u"Longest name"}));
  rig.setDWORD(u"Gone", 1);
  rig.deleteValue(u"GONE");
  EXPECT_TRUE(rig.valueNames().empty());
}

TEST(RegKey, RootsAndViewsAreSeparateAndASubKeyKeepsItsParentsView) {
  const RegKey::Root roots[] = {RegKey::CurrentUser, RegKey::LocalMachine, RegKey::LocalMachine32};
  // All roots are written before any is read: if two shared their storage, the later number would
  // show up under both. The subkey is made through its parent object and read through the root, so
  // it must have taken over the parent's view.
  for (const RegKey::Root root : roots)
    RegKey(Created(u"Rig", root), u"Below", true, true).setDWORD(u"Root", root);
  for (const RegKey::Root root : roots)
    EXPECT_EQ(RegKey(root, u"Rig\\Below").getDWORD(u"Root"), root);
}

TEST(RegKey, AnEmptyMachineIsThisOneAndNoOtherIsReachedFromLinux) {
  Created(u"Rig");
  const auto openOn = [](const char16_t* machine) {
    const RegKey key(RegKey::LocalMachine, u"Rig", true, false, nullptr, machine);
  };
  EXPECT_NO_THROW(openOn(u""));
  // Beyond this point the refusal of another machine's name is particular to systems other than
  // Windows.
  if (test::IsWindows()) return;
  EXPECT_TRUE(ThrowsAt<WinError>("RegKey", 130, [&] { openOn(u"\\\\elsewhere"); }));
}

constexpr uint32_t kRounds = 15;

// Adds values of its own, and keeps changing the length of one that all writers share.
bool WriteValues(const std::string& writer) {
  RegKey key = Created(u"Rig");
  bool whole = true;
  for (uint32_t round = 1; round <= kRounds; ++round) {
    key.setDWORD(WideString((writer + std::to_string(round)).c_str()), round);
    key.setString(u"Shared", WideString(round * 100, u'x') + u'.');
    // The shared text may come from any writer and have from 100 to 1500 letters, but it must end
    // in its full stop. A text cut to the length of an older one would lack it.
    whole &= key.getString(u"Shared").view().ends_with(u"x.");
  }
  return whole;
}

const test::ChildRole kWriter("RegistryWriter", [](const test::Arguments& arguments) {
  test::Say("ready");
  // Waits here until the parent closes the input, so that the time taken to start a process
  // doesn't keep the writers apart.
  test::Listen();
  return WriteValues(arguments[0]) ? 0 : 1;
});

TEST(RegKey, LosesNothingThatProcessesAndThreadsWriteAtOnce) {
  test::ChildProcess first(kWriter, {"a"}), second(kWriter, {"b"});
  // Both children must be ready before either is let go.
  ASSERT_TRUE(first.readLine() && second.readLine());
  first.closeInput();
  second.closeInput();
  std::thread thread([] { EXPECT_TRUE(WriteValues("c")); });
  EXPECT_TRUE(WriteValues("d"));
  thread.join();
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(second.wait(), 0);
  // Four writers add 15 names each, and the shared one makes 61. A smaller number means that one
  // writer's change undid another's.
  EXPECT_EQ(Created(u"Rig").valueNames().size(), 4 * kRounds + 1);
}

}  // namespace
}  // namespace kq::vel::osdep
