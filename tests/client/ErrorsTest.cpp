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
      {-6399, "Could not load network variable DLL"},
      {-6345, "Could not complete operation in specified time"},
      {-6331, "Folder name is invalid"},
      {-6330, "Invalid Hoskel library error code"},
      {INT32_MIN, "Invalid Hoskel library error code"},
  };
  for (const auto& [code, text] : kCases) EXPECT_STREQ(QRBGetErrorDescription(code), text);
}

TEST(Errors, TranslatesResults) {
  constexpr std::pair<uint32_t, int> kCases[] = {
      {0x0ABC0132, 0},     {0x80004002, -6395}, {0x80070006, -6393}, {0x80004004, -6392},
      {0x8007000E, -6394}, {0x8000FFFF, -6396}, {0x8ABC0001, -6389}, {0x8ABC0009, -6345},
      {0x8ABC000A, -6396}, {0x8ABC001D, -6396}, {0x8ABC0023, -6369}, {0x8ABC002A, -6396},
      {0x8ABC0030, -6370}, {0x8ABC0093, -6355}, {0x8ABC0104, -6370}, {0x8ABC0105, -6396},
      {0x8ABC0170, -6332}, {0x8ABD0009, -6396},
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
  EXPECT_EQ(Guarded([] { throw std::bad_alloc(); }), -6394);
  EXPECT_EQ(Guarded([] { throw "anything else"; }), -6396);
}

TEST(Errors, EachKindOfNameHasItsOwnRulesAndCode) {
  constexpr struct {
    const char* name;
    int process, variable, folder, path;
  } kCases[] = {
      {nullptr, -6368, -6370, -6331, -6332},
      {"", -6368, -6370, -6331, -6332},
      {"SYSTEM", -6368, 0, 0, -6332},
      {"Yb", -6368, 0, 0, -6332},
      {"gx", -6368, 0, 0, -6332},
      {"gx2", 0, 0, 0, 0},
      {R"(a\b)", -6368, 0, 0, 0},
      {R"(a\\b)", -6368, 0, 0, -6332},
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
