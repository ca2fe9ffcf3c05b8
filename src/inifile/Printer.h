#pragma once

#include <optional>
#include <string>

#include "inifile/Document.h"

namespace kq::ini {

// The contents of the document's file, by its write options. None when an entry needs continuation
// lines and its tag leaves no room in them.
std::optional<std::string> Print(const Document& document);

}  // namespace kq::ini
