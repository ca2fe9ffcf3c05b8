#include "client/Errors.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "client/ExportFrame.h"
#include "client/Names.h"

namespace kq::client {
namespace {

TEST(Errors, EveryCodeHasAMessageOfItsOwn) {
  std::set<std::string> messages;
  for (int32_t code = -6400; code <= -6331; ++code) messages.insert(QRBGetErrorDescription(code));
  EXPECT_EQ(messages.size(), 70U);

  constexpr std::pair<int32_t, const char*> kCases[] = {
      {0, ""},
      {5, ""},
      {QRBErrorLibraryNotLoaded, "Could not load network variable DLL"},
      {QRBErrorTimedOut, "Could not complete operation in specified time"},
      {QRBErrorInvalidFolderName, "Folder name is invalid"},
      {-6330, "Invalid Hoskel library error code"},
      {INT32_MIN, "Invalid Hoskel library error code"},
  };
  for (const auto& [code, text] : kCases) EXPECT_STREQ(QRBGetErrorDescription(code), text);
}

TEST(Errors, TranslatesResults) {
  constexpr std::pair<uint32_t, int> kCases[] = {
      {0x0ABC0132, 0},
      {0x80004002, QRBErrorFeatureNotAvailable},
      {0x80070006, QRBErrorInvalidArgument},
      {0x80004004, QRBErrorAborted},
      {0x8007000E, QRBErrorOutOfMemory},
      {0x8000FFFF, QRBErrorUnexpected},
      {0x8ABC0001, QRBErrorInvalidPacket},
      {0x8ABC0009, QRBErrorTimedOut},
      {0x8ABC000A, QRBErrorUnexpected},
      {0x8ABC001D, QRBErrorUnexpected},
      {0x8ABC0023, QRBErrorInvalidMachineName},
      {0x8ABC002A, QRBErrorUnexpected},
      {0x8ABC0030, QRBErrorInvalidNetworkVariableName},
      {0x8ABC0093, QRBErrorAttributeAccessFailed},
      {0x8ABC0104, QRBErrorInvalidNetworkVariableName},
      {0x8ABC0105, QRBErrorUnexpected},
      {0x8ABC0170, QRBErrorInvalidPath},
      {0x8ABD0009, QRBErrorUnexpected},
  };
  for (const auto& [bits, code] : kCases)
    EXPECT_EQ(HResultToQRBError(MakeHResult(bits)), code) << std::hex << bits;
}

TEST(Errors, TranslatesItemStates) {
  const std::set<uint32_t> lost{5, 15, 18, 32};
  for (uint32_t state = 0; state < 40; ++state)
    EXPECT_EQ(ItemStateToStatus(state), lost.contains(state) ? 3U : state == 17 ? 2U : 1U) << state;
}

TEST(Errors, TheFrameTurnsWhatIsThrownIntoACode) {
  EXPECT_EQ(Guarded([] { return QRBNotPresent; }), 1);
  EXPECT_EQ(Guarded([] { throw -6345; }), -6345);
  EXPECT_EQ(Guarded([] { throw std::bad_alloc(); }), QRBErrorOutOfMemory);
  EXPECT_EQ(Guarded([] { throw "anything else"; }), QRBErrorUnexpected);
}

TEST(Errors, EachKindOfNameHasItsOwnRulesAndCode) {
  constexpr struct {
    const char* name;
    int process, variable, folder, path;
  } kCases[] = {
      {nullptr, QRBErrorInvalidProcessName, QRBErrorInvalidNetworkVariableName,
       QRBErrorInvalidFolderName, QRBErrorInvalidPath},
      {"", QRBErrorInvalidProcessName, QRBErrorInvalidNetworkVariableName,
       QRBErrorInvalidFolderName, QRBErrorInvalidPath},
      {"SYSTEM", QRBErrorInvalidProcessName, 0, 0, QRBErrorInvalidPath},
      {"Yb", QRBErrorInvalidProcessName, 0, 0, QRBErrorInvalidPath},
      {"gx", QRBErrorInvalidProcessName, 0, 0, QRBErrorInvalidPath},
      {"gx2", 0, 0, 0, 0},
      {R"(a\b)", QRBErrorInvalidProcessName, 0, 0, 0},
      {R"(a\\b)", QRBErrorInvalidProcessName, 0, 0, QRBErrorInvalidPath},
  };
  for (const auto& expected : kCases) {
    SCOPED_TRACE(expected.name ? expected.name : "null");
    EXPECT_EQ(Guarded([&] { ValidateProcessName(expected.name); }), expected.process);
    EXPECT_EQ(Guarded([&] { ValidateVariableName(expected.name); }), expected.variable);
    EXPECT_EQ(Guarded([&] { ValidateFolderName(expected.name); }), expected.folder);
    EXPECT_EQ(Guarded([&] { ValidatePath(expected.name); }), expected.path);
  }
}

}  // namespace
}  // namespace kq::client
