/*
 * Checks the messages, codes and throw sites of the exception classes, and how Windows and POSIX
 * errors map to codes. GetErrorCode also takes standard exceptions. The system error classes read
 * the thread's last error or errno when made without arguments, so nothing may come between
 * setting that value and the constructor.
 */
#include "kq/vel/exception/Exception.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "kq/vel/StringBase.h"
#include "kq/vel/osdep/OSException.h"
#include "platform/Errors.h"

namespace kq::vel {
namespace {

using osdep::PosixError;
using osdep::WinError;

TEST(Exception, CarriesTheMessageAndCodeOfItsClass) {
  const struct {
    // A reference keeps the derived class, so the virtual what() is the one under test. Brace
    // initialization lets the temporaries live as long as the array.
    const Exception& error;
    uint32_t code;
    const char* message;
  } cases[] = {
      {Exception(), 0xFFFFFFFF, "unspecified exception"},
      {OutOfRange(), 0x8ABC7007, "Out of range"},
      {OutOfRange2(""), 0x8ABC7007, "Out of range: "},
      {NotFound2("pump"), 0x8ABC700A, "Not found: pump"},
      {UnexpectedError("plug-in"), 0x80004005, "Unexpected Error: plug-in"},
      {AccessDenied(u"C:\\rig"), 0x8ABC7019, "Access denied: C:\\rig"},
      {SyntaxError(u""), 0x8ABC7004, "SyntaxError"},
      {SyntaxError(u"no name"), 0x8ABC7004, "SyntaxError: no name"},
      {osdep::OSException(), 42, "Unknown error"},
      {osdep::NotResolvedException(), 0xFFFFFFFF,
       "Not able to resolve the network name or address"},
  };
  for (const auto& [error, code, message] : cases) {
    EXPECT_STREQ(error.what(), message);
    EXPECT_EQ(GetErrorCode(error), code) << message;
    // The file and line stay empty until WithLocation fills them.
    EXPECT_EQ(error.file(), nullptr);
    EXPECT_EQ(error.line(), 0u);
  }
  EXPECT_EQ(GetErrorCode(std::bad_alloc()), 2u);
  EXPECT_EQ(GetErrorCode(std::runtime_error("other")), 0x80004005);
}

TEST(Exception, IsCaughtAsItsPlainClassWithItsTextAndThrowSite) {
  // The throw must stay exactly two lines below this one.
  const uint32_t throwLine = __LINE__ + 2;
  try {
    throw WithLocation(InvalidArgument2("no name"));
  } catch (const InvalidArgument& error) {
    // The thrown class adds a text, but handlers for the plain class must catch it and still see
    // that text.
    EXPECT_STREQ(error.what(), "Invalid argument(s): no name");
    EXPECT_STREQ(error.file(), __FILE__);
    EXPECT_EQ(error.line(), throwLine);
  }
}

TEST(WinError, MapsWindowsErrorsToCodes) {
  // Pairs of Windows error and expected code. Several errors share a code, so the code does not
  // lead back to the error.
  constexpr uint32_t kCodes[][2] = {
      {0, 0},          {1, 42}, {2, 7},           {3, 7},   {15, 7},  {4, 11},
      {5, 0x80070005}, {6, 1},  {87, 1},          {8, 2},   {14, 2},  {11, 23},
      {16, 8},         {19, 8}, {32, 8},          {33, 8},  {20, 37}, {23, 0xFFFFFE04},
      {38, 4},         {39, 9}, {80, 0xFFFFFF9E}, {183, 42}};
  for (const auto& [osError, code] : kCodes)
    EXPECT_EQ(WinError(osError).errorCode(), code) << osError;
}

TEST(WinError, TakesTheLastErrorAndItsTextWithoutThePeriod) {
  platform::SetLastError(platform::kErrorAccessDenied);
  const WinError error;
  EXPECT_EQ(error.osErrorCode(), 5u);
  // The period may take two bytes, as in the code page 932, and goes as a whole.
  const std::string text = platform::SystemMessage(5);
  // The message must be the system text without its final period and line break.
  const std::string message = error.what();
  ASSERT_TRUE(text.starts_with(message) && text.ends_with("\r\n")) << text;
  const std::string period = text.substr(message.size(), text.size() - message.size() - 2);
  EXPECT_EQ(WideString(period).length(), 1u) << text;
  // Half of a two-byte character would not survive the way to wide and back, so a cut in the wrong
  // place shows here.
  EXPECT_EQ(AnsiString(WideString(message)).view(), message) << "a character was cut in two";

  EXPECT_TRUE(platform::SystemMessage(5, platform::kLanguageUserDefault).ends_with("\r\n"));

  const WinError unknown(0x2FFFFFFF);
  EXPECT_STREQ(unknown.what(), "Unknown error");
  // An error without a system text keeps its number, which is then the only clue to it.
  EXPECT_EQ(unknown.osErrorCode(), 0x2FFFFFFFu);
}

TEST(PosixError, TakesErrnoAndItsText) {
  errno = ENOENT;
  const PosixError error;
  EXPECT_STREQ(error.what(), std::strerror(ENOENT));
  EXPECT_EQ(error.osErrorCode(), 2u);
  // A missing file gives 7 here as it does for WinError, but a refused access gives 42 here and
  // 0x80070005 there.
  EXPECT_EQ(error.errorCode(), 7u);
  EXPECT_EQ(PosixError("", 0).errorCode(), 0u);
  EXPECT_EQ(PosixError("", EACCES).errorCode(), 42u);
}

}  // namespace
}  // namespace kq::vel
