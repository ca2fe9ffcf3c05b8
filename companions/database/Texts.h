#pragma once

#include <algorithm>
#include <memory>
#include <string_view>

#include "kq/vel/DLLAlloc.h"

// The texts that the database hands out, and that qcsFree takes back.
namespace kq::database {

struct TextDeleter {
  void operator()(char16_t* text) const noexcept { vel::DLLFree(text); }
};

using OwnedText = std::unique_ptr<char16_t, TextDeleter>;

inline OwnedText NewText(std::u16string_view text) {
  OwnedText copy(static_cast<char16_t*>(vel::DLLAlloc((text.size() + 1) * sizeof(char16_t))));
  *std::copy(text.begin(), text.end(), copy.get()) = u'\0';
  return copy;
}

}  // namespace kq::database
