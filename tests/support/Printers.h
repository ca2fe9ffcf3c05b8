#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kq/vel/AbsTime.h"
#include "kq/vel/Guid.h"
#include "kq/vel/StringBase.h"

// How GoogleTest shows the library's types in a failure.
namespace kq::vel {

template <class Char, class Encoding>
void PrintTo(const StringBase<Char, Encoding>& text, std::ostream* out) {
  *out << testing::PrintToString(std::basic_string<Char>(text.view()));
}

inline void PrintTo(const Guid& guid, std::ostream* out) { PrintTo(guid.toString(), out); }

inline void PrintTo(const Int128& number, std::ostream* out) {
  *out << number.high << " + " << number.low << " / 2^64";
}

inline void PrintTo(const AbsTime& t, std::ostream* out) { PrintTo(Int128(t), out); }

}  // namespace kq::vel
