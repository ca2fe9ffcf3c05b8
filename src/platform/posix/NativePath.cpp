#include "platform/Files.h"
#include "platform/posix/Unicode.h"

namespace kq::platform {
namespace {

// A native name may hold bytes that a path has no character for: a backslash, and whatever isn't
// UTF-8. Each travels as the lone surrogate kEscape + byte, so that a name read from a folder
// always leads back to the same entry, and never to another folder.
constexpr char32_t kEscape = 0xDC00;

bool IsEscape(char32_t character) {
  return character == kEscape + '\\' ||
         (character >= kEscape + 0x80 && character <= kEscape + 0xFF);
}

bool StartsWithDrive(std::u16string_view path) {
  const size_t colon = path.find_first_of(u":\\/");
  return (colon == 1 || colon == 2) && path[colon] == u':';
}

}  // namespace

std::string ToNativePath(std::u16string_view path) {
  if (path.starts_with(u"Z:") || path.starts_with(u"z:")) {
    path.remove_prefix(2);
    if (path.empty()) return ".";
  } else if (path.starts_with(u"\\\\") || StartsWithDrive(path)) {
    return {};
  }
  std::string native;
  while (!path.empty()) {
    const char32_t character = TakeCharacter(path);
    if (IsEscape(character)) {
      native += static_cast<char>(character - kEscape);
    } else {
      AppendUtf8(character == u'\\' ? u'/' : character, native);
    }
  }
  return native;
}

std::u16string FromNativePath(std::string_view nativePath) {
  std::u16string path = nativePath.starts_with('/') ? u"Z:" : u"";
  while (!nativePath.empty()) {
    const char32_t character = TakeCharacter(nativePath);
    if (character >= kMalformedByte) {
      path += static_cast<char16_t>(kEscape + character - kMalformedByte);
    } else if (character == '\\') {
      path += static_cast<char16_t>(kEscape + character);
    } else {
      AppendUtf16(character == '/' ? '\\' : character, path);
    }
  }
  return path;
}

}  // namespace kq::platform
