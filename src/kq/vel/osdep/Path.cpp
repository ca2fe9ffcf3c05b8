#include "kq/vel/osdep/Path.h"

#include <string_view>
#include <vector>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/CharacterAttributes.h"
#include "kq/vel/osdep/OSException.h"
#include "platform/Files.h"
#include "platform/Modules.h"

namespace kq::vel::osdep {
namespace {

constexpr ThrowSite kNoExePath{"_GetExeFullPath", 27};
constexpr ThrowSite kSetWorkingDirectoryFailed{"path", 179};
constexpr ThrowSite kBackslashAfterNothing{"path", 393};

constexpr size_t kNone = std::u16string_view::npos;

// The length of the drive that begins the path, its colon included; 0 without one.
template <class Char>
size_t DriveLength(const Char* path) {
  constexpr size_t kMaxLetters = 2;
  const CharacterAttributes attributes;
  size_t letters = 0;
  while (letters < kMaxLetters && attributes.isAlpha(path[letters])) ++letters;
  return letters > 0 && path[letters] == ':' ? letters + 1 : 0;
}

template <class Char>
bool IsAbsolute(const Char* path) {
  if (!path) return false;
  if (path[0] == '\\') return path[1] == '\\';
  return path[DriveLength(path)] == '\\';
}

template <class String>
String Join(const String& directory, const String& name) {
  if (directory.empty() || IsAbsolute(name.c_str())) return name;
  String path = directory;
  if (path.back() != '\\') path += '\\';
  path += name;
  return path;
}

}  // namespace

WideString GetFileName(const WideString& path) {
  if (DriveLength(path.c_str()) == path.length()) return {};
  const uint32_t last = path.rfind(u'\\');
  return last == WideString::npos ? path : path.substr(last + 1);
}

WideString GetDirectoryName(const WideString& path) {
  const std::u16string_view text = path.view();
  const size_t rootLength = text.find_first_not_of(u'\\', DriveLength(path.c_str()));
  if (rootLength == kNone) return path;
  const size_t last = text.rfind(u'\\');
  if (last == kNone || last < rootLength) return WideString(text.substr(0, rootLength));
  return WideString(text.substr(0, text.find_last_not_of(u'\\', last) + 1));
}

bool IsAbsolutePath(const char16_t* path) { return IsAbsolute(path); }

bool IsAbsolutePath(const char* path) { return IsAbsolute(path); }

bool IsAbsolutePath(const WideString& path) { return IsAbsolute(path.c_str()); }

WideString JoinPath(const WideString& directory, const WideString& name) {
  return Join(directory, name);
}

AnsiString JoinPath(const AnsiString& directory, const AnsiString& name) {
  return Join(directory, name);
}

void AppendBackslash(WideString& path) {
  if (path.empty()) throw WithLocation(InvalidArgument(), kBackslashAfterNothing);
  if (!path.view().ends_with(u'\\')) path += u'\\';
}

WideString NormalizePath(const WideString& path) {
  if (!IsAbsolutePath(path)) return {};
  const std::u16string_view text = path.view();
  if (text.find(u'.') == kNone) return path;

  // Searching from 1 makes the first backslash of a UNC path its root.
  const size_t rootEnd = text.find(u'\\', 1);
  std::vector<std::u16string_view> kept{text.substr(0, rootEnd)};
  for (size_t start = rootEnd + 1; start < text.size();) {
    const std::u16string_view component = text.substr(start, text.find(u'\\', start) - start);
    start += component.size() + 1;
    if (component == u"...") return {};
    if (component == u"..") {
      kept.pop_back();
      if (kept.empty()) return {};
    } else if (component != u".") {
      kept.push_back(component);
    }
  }

  WideString joined;
  for (const std::u16string_view component : kept) joined.append(component).push_back(u'\\');
  return text.ends_with(u'\\') ? joined : GetDirectoryName(joined);
}

WideString MakeAbsolutePath(const WideString& path) {
  if (IsAbsolutePath(path)) return path;
  return path.view() == u"." ? GetWorkingDirectory() : JoinPath(GetWorkingDirectory(), path);
}

WideString GetWorkingDirectory() {
  const auto path = platform::WorkingFolder();
  if (!path) throw WithLocation(WinError());
  return WideString(*path);
}

WideString SetWorkingDirectory(const WideString& path) {
  // A working directory that has been removed mustn't keep the process from leaving it.
  WideString previous = WideString(platform::WorkingFolder().value_or(u""));
  if (!platform::SetWorkingFolder(path.c_str())) {
    throw WithLocation(WinError(), kSetWorkingDirectoryFailed);
  }
  return previous;
}

WideString _GetExeFullPath() {
  const auto path = platform::ExecutablePath();
  if (!path) throw WithLocation(WinError(), kNoExePath);
  return MakeAbsolutePath(WideString(*path));
}

WideString GetExeBaseName() {
  const WideString name = GetFileName(_GetExeFullPath());
  return name.substr(0, name.rfind(u'.'));
}

}  // namespace kq::vel::osdep
