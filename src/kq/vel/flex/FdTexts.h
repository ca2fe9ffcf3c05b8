#pragma once

#include <string>
#include <string_view>

#include "kq/vel/flex/FlexData.h"

namespace kq::vel::fd {

// Gives the new form of one narrow text.
using TextRecoding = std::string (*)(std::string_view text);

// The value with each of its narrow texts recoded: every String and AltString, in arrays, clusters,
// variants and waveforms, and the names of attributes, whether they belong to the value, to an
// element's descriptor or to an attribute's value. False, and `result` as it was, when no text
// changes. Texts of other kinds, such as a ShortStringList's, are carried as they are.
bool RecodeTexts(const FlexData& value, TextRecoding recode, FlexData& result);

}  // namespace kq::vel::fd
