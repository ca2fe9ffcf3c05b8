#include <exception>

#include "database/Texts.h"
#include "interfaces/QcsLibraries.h"
#include "kq/vel/osdep/IntegerToString.h"

namespace kq {

char16_t* qcsU32ToString(uint32_t value) try {
  return database::NewText(vel::osdep::IntegerToString(value)).release();
} catch (const std::exception&) {
  return nullptr;
}

char16_t* qcsGuidToString(const vel::Guid& value) try {
  return database::NewText(value.toString()).release();
} catch (const std::exception&) {
  return nullptr;
}

void qcsGuidFromString(const char16_t* text, vel::Guid* value) try {
  if (value) value->parse(text);
} catch (const std::exception&) {
  *value = kZeroGuid;
}

void qcsFree(void* text) { vel::DLLFree(text); }

}  // namespace kq
