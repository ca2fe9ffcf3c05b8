#pragma once

#include <optional>

#include "kq/vel/flex/FdTexts.h"
#include "kq/vel/osdep/WireText.h"
#include "quarn/hxstatic/VarData.h"

// The value with each of its narrow texts recoded: AnsiStrings and the texts of FlexData values,
// also where they are elements of Vectors, keys or values of Dictionaries, or inside Cells. Nothing
// when no text changes. A GXVariant is carried as it is.
std::optional<VarData> RecodeTexts(const VarData& value, kq::vel::fd::TextRecoding recode);

// A value as it goes to the network, and as it comes from it: its narrow texts are UTF-8 there and
// in the ANSI code page here (kq/vel/osdep/WireText.h). These give `value` itself where nothing
// changes, which costs only a test for a number or where the ANSI code page is UTF-8, and otherwise
// the new value, which `storage` then holds.
const VarData& ToWireTexts(const VarData& value, VarData& storage);
const VarData& FromWireTexts(const VarData& value, VarData& storage);

namespace kq::detail {

const VarData& Recode(const VarData& value, vel::fd::TextRecoding recode, VarData& storage);

}  // namespace kq::detail

inline const VarData& ToWireTexts(const VarData& value, VarData& storage) {
  if ((value.typeWord() & VarDataGutsBit) == 0 || kq::vel::osdep::AnsiIsUtf8()) return value;
  return kq::detail::Recode(
      value, [](std::string_view text) { return kq::vel::osdep::AnsiToUtf8(text); }, storage);
}

inline const VarData& FromWireTexts(const VarData& value, VarData& storage) {
  if ((value.typeWord() & VarDataGutsBit) == 0 || kq::vel::osdep::AnsiIsUtf8()) return value;
  return kq::detail::Recode(
      value, [](std::string_view text) { return kq::vel::osdep::Utf8ToAnsi(text); }, storage);
}
