#include <cstdarg>
#include <map>
#include <string>
#include <thread>

#include "client/config/Fixture.h"
#include "kq/vel/flex/FlexData.h"
#include "support/ChildProcess.h"

namespace kq::test {
namespace {

using vel::FdTypeCode;
using vel::FlexData;
using Numbers = std::map<double, double>;

constexpr double kNoLimit = 4294967295;

template <class Value>
QRBError Set(QRBVariableAttribute attribute, Value value) {
  return QRBSetVariableAttribute("P", "v", attribute, value);
}

// A caller's own variadic function, which hands its argument list on to the twin.
QRBError SetThroughList(const char* variable, QRBVariableAttribute attribute, ...) {
  va_list arguments;
  va_start(arguments, attribute);
  const QRBError result = QRBSetVariableAttributeV("P", variable, attribute, arguments);
  va_end(arguments);
  return result;
}

int64_t GetNumber(QRBVariableAttribute attribute) {
  return Answer(QRBGetVariableAttribute, "P", "v", attribute);
}

template <class Pointer>
Pointer GetPointer(QRBVariableAttribute attribute, int32_t expected = QRBSuccess) {
  auto value = Stale<Pointer>();
  EXPECT_EQ(QRBGetVariableAttribute("P", "v", attribute, static_cast<void*>(&value)), expected);
  return value;
}

std::string GetText() { return TakeString(GetPointer<char*>(QRBVariableText)); }

FlexData Variant() {
  FlexData variant;
  variant.setVariant(FlexData(1.0));
  return variant;
}

class VariableAttributes : public ConfigExports {
 protected:
  VariableAttributes() { EXPECT_EQ(QRBNewVariable("P", "v"), QRBSuccess); }

  VarData stored() { return config->getMonadAttributes(At("P.v")); }

  Numbers storedNumbers() {
    const VarData attributes = stored();
    Numbers numbers;
    for (auto [key, value] : attributes) {
      if (key.toDouble() != 104) numbers[key.toDouble()] = value.toDouble();
    }
    return numbers;
  }

  void store(uint32_t key, const VarData& value) {
    VarData attributes = stored();
    attributes.insert(VarData(key), value);
    config->modifyMonad(At("P.v"), attributes, true);
  }
};

TEST_F(VariableAttributes, NewVariablesGetTheirEntries) {
  const char* const name = "v";
  EXPECT_EQ(storedNumbers(), (Numbers{{10, 2}}));
  EXPECT_EQ(QRBNewVariableCollection("P", 1, &name, 100, -1), QRBSuccess);
  EXPECT_EQ(storedNumbers(),
            (Numbers{{10, 2}, {113, 100}, {114, kNoLimit}, {50, kNoLimit}, {115, 1}}));
  // The defaults are as they were.
  EXPECT_EQ(QRBNewVariableCollection("P", 1, &name, 0, 0), QRBSuccess);
  EXPECT_EQ(storedNumbers(), (Numbers{{10, 2}}));
}

TEST_F(VariableAttributes, AreSetReadAndRemoved) {
  EXPECT_EQ(GetNumber(QRBVariableBufferCount), 0);
  EXPECT_EQ(GetNumber(QRBVariableFlag), 0);

  QRBData data = nullptr;
  ASSERT_EQ(QRBCreateScalarDataValue(&data, QRBTypeInt32, -7), QRBSuccess);
  EXPECT_EQ(Set(QRBVariableInitialValue, data), QRBSuccess);
  EXPECT_EQ(QRBDisposeData(data), QRBSuccess);
  EXPECT_EQ(Set(QRBVariableBufferCount, UINT32_MAX), QRBSuccess);
  EXPECT_EQ(Set(QRBVariableFlag, 0x100), QRBSuccess);
  EXPECT_EQ(Set(QRBVariableText, "Level of tank 1"), QRBSuccess);

  EXPECT_EQ(GetNumber(QRBVariableBufferCount), UINT32_MAX);
  EXPECT_EQ(GetNumber(QRBVariableFlag), 1);
  EXPECT_EQ(GetText(), "Level of tank 1");
  EXPECT_EQ(stored().find(VarData(62U)), VarData("Level of tank 1"));
  int32_t value = 0;
  data = GetPointer<QRBData>(QRBVariableInitialValue);
  EXPECT_EQ(QRBGetScalarDataValue(data, QRBTypeInt32, &value), QRBSuccess);
  EXPECT_EQ(value, -7);
  QRBDisposeData(data);
  EXPECT_EQ(Set(QRBVariableText, ""), QRBSuccess);
  EXPECT_EQ(GetText(), "");

  EXPECT_EQ(Set(QRBVariableBufferCount, 0), QRBSuccess);
  EXPECT_EQ(Set(QRBVariableFlag, 0), QRBSuccess);
  EXPECT_EQ(Set(QRBVariableInitialValue, nullptr), QRBSuccess);
  EXPECT_EQ(Set(QRBVariableText, nullptr), QRBSuccess);
  EXPECT_EQ(stored(), DictionaryOf({{VarData(10U), VarData(2U)}, {VarData(115U), VarData(false)}}));
  EXPECT_EQ(GetPointer<QRBData>(QRBVariableInitialValue), nullptr);
  EXPECT_EQ(GetText(), "(null)");
}

TEST_F(VariableAttributes, ArgumentListsThatCallersPassOnAreReadByAttribute) {
  EXPECT_EQ(SetThroughList("v", QRBVariableBufferCount, 7U), QRBSuccess);
  EXPECT_EQ(SetThroughList("v", QRBVariableText, "tank"), QRBSuccess);
  EXPECT_EQ(GetNumber(QRBVariableBufferCount), 7);
  EXPECT_EQ(GetText(), "tank");
  EXPECT_EQ(SetThroughList("missing", QRBVariableFlag, 1U), QRBErrorItemDoesNotExist);
  EXPECT_EQ(SetThroughList("", QRBVariableFlag, 1U), QRBErrorInvalidNetworkVariableName);
}

TEST_F(VariableAttributes, ReadAndKeepWhatOtherProgramsHaveStored) {
  store(10, VarData(1U));
  store(999, VarData(5U));
  EXPECT_EQ(Set(QRBVariableFlag, 1), QRBSuccess);
  EXPECT_EQ(storedNumbers(), (Numbers{{10, 2}, {115, 1}, {999, 5}}));

  store(62, VarData(u"wide"));
  EXPECT_EQ(GetText(), "wide");
  store(104, VarData(Variant()));
  EXPECT_EQ(GetPointer<QRBData>(QRBVariableInitialValue), nullptr);

  // A variable's class refuses a number there.
  config->newMonad(u"Server", u"v", At("P"), DictionaryOf({{VarData(62U), VarData(1U)}}), true);
  EXPECT_EQ(GetPointer<char*>(QRBVariableText, QRBErrorInvalidAttributeValue), nullptr);
}

TEST_F(VariableAttributes, ARefusedChangeStoresNothing) {
  store(10, VarData(1U));
  for (const QRBVariableAttribute unknown : {0U, 5U}) {
    EXPECT_EQ(Set(unknown, 1), QRBErrorInvalidArgument);
    EXPECT_EQ(GetPointer<char*>(unknown, QRBErrorInvalidArgument), Stale<char*>());
  }
  EXPECT_EQ(Set(QRBVariableInitialValue, Stale<QRBData>()), QRBErrorInvalidDataHandle);
  EXPECT_EQ(storedNumbers(), (Numbers{{10, 1}}));
}

TEST_F(VariableAttributes, BufferLimitsFitTheInitialValue) {
  const double samples[] = {1, 2};
  const vel::ByteView bytes(reinterpret_cast<const uint8_t*>(samples), sizeof samples);
  const vel::AbsTime t0;
  const auto texts = [](auto text) { return FlexData({1}, vel::Vector<decltype(text)>{text}); };
  const Numbers counted{{50, 8}};
  const Numbers uncounted{{50, kNoLimit}};
  const std::pair<VarData, Numbers> cases[] = {
      {VarData(FlexData(1, FdTypeCode::Double, {2}, {t0}, {1.0}, {bytes})),
       {{50, 8}, {51, kNoLimit}, {52, kNoLimit}}},
      {VarData(1.5), counted},
      {VarData(true), counted},
      {VarData("text"), counted},
      {VarData(u"text"), counted},
      {VarData(FlexData(int64_t{1})), counted},
      {VarData(FlexData(FdTypeCode::Double, 2, t0, 1.0, samples)), {{50, 8}, {52, kNoLimit}}},
      {VarData(FlexData(FdTypeCode::Double, {2}, samples, samples + 2)), {{50, 8}, {51, kNoLimit}}},
      {VarData(texts(vel::AnsiString("a"))), {{50, kNoLimit}, {51, kNoLimit}}},
      {VarData(texts(vel::WideString(u"a"))), {{50, kNoLimit}, {51, kNoLimit}}},
      {VarData(FlexData(FdTypeCode::Double, {1, 2}, samples, samples + 2)), uncounted},
      {VarData(FlexData(vel::Vector<FlexData>{FlexData(1.0)})), uncounted},
      {VarData(Variant()), uncounted},
      {VarData(), uncounted},
  };
  for (auto [value, expected] : cases) {
    store(104, value);
    EXPECT_EQ(Set(QRBVariableBufferCount, 8), QRBSuccess);
    expected.insert({{10, 2}, {113, 8}, {114, kNoLimit}});
    EXPECT_EQ(storedNumbers(), expected) << testing::PrintToString(value);
  }
}

constexpr uint32_t kRounds = 60;

// Only this sets the count, so another value than its own is one that a rival has written back.
int CountUp() {
  int lost = 0;
  for (uint32_t count = 1; count <= kRounds; ++count) {
    const bool kept = GetNumber(QRBVariableBufferCount) == count - 1;
    if (!kept || Set(QRBVariableBufferCount, count) != QRBSuccess) ++lost;
  }
  return lost;
}

void WriteTexts() {
  for (uint32_t round = 0; round < kRounds; ++round) {
    const std::string text = std::to_string(round);
    EXPECT_EQ(Set(QRBVariableText, text.c_str()), QRBSuccess);
    EXPECT_EQ(GetText(), text);
  }
}

const ChildRole kCounter("AttributeCounter", [](const Arguments&) {
  GetNumber(QRBVariableBufferCount);
  Say("ready");
  const int lost = CountUp();
  QRBFinish();
  return lost;
});

TEST_F(VariableAttributes, ChangesFromTwoThreadsBothTakeEffect) {
  const std::jthread rival([] { EXPECT_EQ(CountUp(), 0); });
  WriteTexts();
}

TEST_F(VariableAttributes, ChangesFromTwoProcessesBothTakeEffect) {
  ChildProcess rival(kCounter);
  ASSERT_EQ(rival.readLine(), "ready");
  WriteTexts();
  EXPECT_EQ(rival.wait(), 0);
  EXPECT_EQ(GetNumber(QRBVariableBufferCount), kRounds);
}

}  // namespace
}  // namespace kq::test
