// The input is a flattened variant, all big-endian: its descriptor, whose first word is its size in
// bytes, and then its data. What it reads as in any mode must write back and read the same again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/Require.h"
#include "kq/vel/exception/Exceptions.h"
#include "quarn/hxstatic/GXVariant.h"

namespace {

using kq::test::Require;

// An array of no elements reads as Null, which differs in type from its neighbours in an array and
// loses the bytes that had paid for it. A value without any Null must always survive.
bool HoldsNull(const VarData& value) {
  if (value.is(VarDataType::Dictionary)) {
    for (const auto [key, element] : value) {
      if (HoldsNull(element)) return true;
    }
  } else if (value.is(VarDataType::Vector)) {
    for (uint32_t i = 0; i < value.count(); ++i) {
      if (HoldsNull(value.elementAt(i))) return true;
    }
  }
  return value.isNull();
}

void CheckRoundTrip(const VarData& value, const kq::vel::AnsiString& name, GXMode mode) {
  uint32_t wordCount = 0;
  uint32_t byteCount = 0;
  GXVariantSize(value, name, mode, wordCount, byteCount);
  std::vector<uint16_t> descriptor(wordCount);
  std::vector<uint8_t> data(byteCount);
  VarDataToGXVariant(value, name, mode, descriptor, data);
  Require(descriptor[0] == 2 * wordCount, "the descriptor has the size that was counted");

  VarData again;
  kq::vel::AnsiString nameAgain;
  GXVariantToVarData(again, descriptor, data, mode, nameAgain, false);
  Require(again == value && again.typeWord() == value.typeWord(), "the value reads the same");
  Require(nameAgain.view() == name.view(), "the name reads the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2) return 0;
  const auto word = [&](size_t i) { return static_cast<uint16_t>(input[i] << 8 | input[i + 1]); };
  std::vector<uint16_t> descriptor(std::min<size_t>(word(0), size) / 2);
  for (size_t i = 0; i < descriptor.size(); ++i) descriptor[i] = word(2 * i);
  const auto data = std::span(input, size).subspan(2 * descriptor.size());

  for (const GXMode mode : {GXMode::Plain, GXMode::Clusters, GXMode::Variants}) {
    VarData value;
    kq::vel::AnsiString name;
    try {
      GXVariantToVarData(value, descriptor, data, mode, name, true);
      GXVariantToVarData(value, descriptor, data, mode, name, false);
    } catch (const kq::vel::SyntaxError&) {
      continue;
    } catch (const kq::vel::UnableToConvert&) {
      continue;
    }
    try {
      CheckRoundTrip(value, name, mode);
    } catch (const kq::vel::Exception&) {
      Require(HoldsNull(value), "what was read can be written and read");
    }
  }
  return 0;
}
