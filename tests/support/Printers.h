#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kq/vel/Guid.h"
#include "kq/vel/StringBase.h"

// How GoogleTest shows the library's types in a failure.
namespace kq::vel {

template <class Char, class Encoding>
void PrintTo(const StringBase<Char, Encoding>& text, std::ostream* out) {
  *out << testing::PrintToString(std::basic_string<Char>(text.view()));
}

inline void PrintTo(const Guid& guid, std::ostream* out) { PrintTo(guid.toString(), out); }

}  // namespace kq::vel
