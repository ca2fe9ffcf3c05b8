#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

#include "kq/vel/AutoBuffer.h"
#include "quarn/hxstatic/VarData.h"
#include "support/Bytes.h"

namespace kq::test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline VarData Changed(VarData value, VarDataType target) {
  value.changeType(target);
  return value;
}

inline VarData VectorOf(std::initializer_list<VarData> elements) {
  VarData vector = Changed({}, VarDataType::Vector);
  for (const VarData& element : elements) vector.setElement(vector.count(), element);
  return vector;
}

inline VarData DictionaryOf(std::initializer_list<std::pair<VarData, VarData>> entries) {
  VarData dictionary = VarData::newDictionary();
  for (const auto& [key, value] : entries) dictionary.insert(key, value);
  return dictionary;
}

inline VarData RawOf(const Bytes& bytes) {
  return VarData::newRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// For the kinds that only a setter makes: Made(&VarData::setUInt64, 1).
template <class T>
VarData Made(void (VarData::*set)(T) noexcept, std::type_identity_t<T> payload) {
  VarData value;
  (value.*set)(payload);
  return value;
}

// The serialised form in hexadecimal. Unlike ==, it tells number formats apart.
inline std::string Form(const VarData& value, bool compact = VarData::kCompact) {
  vel::AutoBuffer buffer;
  EXPECT_TRUE(value.appendTo(buffer, compact));
  return Hex(buffer.view());
}

}  // namespace kq::test

inline void PrintTo(const VarData& value, std::ostream* out) { *out << kq::test::Form(value); }
