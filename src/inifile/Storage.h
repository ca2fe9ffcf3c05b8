#pragma once

// A document's file. The results are those of the IniDoc functions that call these.

#include <cstdint>

#include "inifile/Document.h"

namespace kq::ini {

int32_t Load(Document& document, const char* path);
int32_t Save(Document& document, const char* path);
int32_t HasFileChanged(const Document& document);

}  // namespace kq::ini
