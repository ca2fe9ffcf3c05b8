/*
 * Builds NUL-terminated copies that stay owned by smart pointers until they are released, as raw
 * pointers, into an array the caller receives.
 */
#include "client/CallerMemory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kq/vel/NumericCast.h"

namespace kq::client {

CallerString NewCallerBuffer(const char* characters, uint64_t length) {
  CallerString copy(static_cast<char*>(::operator new(length + 1)));
  *std::copy_n(characters, length, copy.get()) = '\0';
  return copy;
}

CallerString NewCallerString(const char* text) { return NewCallerBuffer(text, std::strlen(text)); }

void ReleaseStrings(std::vector<CallerString> strings, char** destination) noexcept {
  for (CallerString& string : strings) *destination++ = string.release();
}

void ReleaseStringList(std::vector<CallerString> strings, QRBStringList* list, uint32_t* count) {
  // Whatever can throw comes before the outs are written and the strings released, so on failure
  // the vector still owns the strings and frees them.
  const auto size = vel::NumericCast<uint32_t>(strings.size());
  *list = size == 0 ? nullptr : static_cast<char**>(::operator new(size * sizeof(char*)));
  *count = size;
  ReleaseStrings(std::move(strings), *list);
}

}  // namespace kq::client
