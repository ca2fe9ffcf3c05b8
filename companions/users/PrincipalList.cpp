#include "users/PrincipalList.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "kq/vel/exception/Exceptions.h"
#include "kq/vel/osdep/BinaryFile.h"
#include "kq/vel/osdep/FileSystem.h"
#include "platform/Text.h"

namespace kq::users {
namespace {

using security::PrincipalKind;

constexpr std::u16string_view kBlanks = u" \t\r";
constexpr char16_t kByteOrderMark = 0xFEFF;

// For the built-in principals whose Guid is left to the store. Stored ACLs refer to these.
constexpr std::pair<std::u16string_view, const char16_t*> kOwnGuids[] = {
    {u"Operators", u"{3F6B8E21-94D7-4C05-A1E8-7B52D09C364F}"},
    {u"Guests", u"{C5902D7E-1A3B-46F8-8D64-E9071FB2A5C3}"},
    {u"Administrators", u"{7AE4136C-B850-4E92-9F3D-26C8A41D70B5}"},
    {u"Guest", u"{E01D59B3-6C2F-4387-B74A-58F3960ECD12}"},
    {u"Administrator", u"{2983C7F5-D46E-41AB-85C0-B1647E3A9F28}"},
};

vel::Guid GuidOf(const security::BuiltInPrincipal& principal) {
  if (principal.guid) return *principal.guid;
  for (const auto& [name, guid] : kOwnGuids)
    if (name == principal.name) return vel::Guid(guid);
  throw WithLocation(vel::NotFound());
}

std::u16string ReadText(const vel::WideString& path) {
  vel::osdep::BinaryFile file(path, vel::osdep::BinaryFile::kReadOnly);
  std::string bytes;
  char block[4096];
  while (const int32_t count = file.read(block, sizeof block)) {
    if (count < 0) throw WithLocation(vel::FileReadFailed());
    bytes.append(block, count);
  }
  if (bytes.empty()) return {};

  // No UTF-8 sequence has fewer bytes than its character has units.
  const auto size = vel::NumericCast<int32_t>(bytes.size());
  std::u16string text(bytes.size(), 0);
  text.resize(
      platform::CodePageToWide(platform::kCodePageUtf8, bytes.data(), size, text.data(), size));
  return text;
}

std::u16string_view Trimmed(std::u16string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

// Takes the part before the first of the delimiters off the text.
std::u16string_view Take(std::u16string_view& text, std::u16string_view delimiters) {
  const std::u16string_view head = text.substr(0, text.find_first_of(delimiters));
  text = Trimmed(text.substr(std::min(head.size() + 1, text.size())));
  return head;
}

Principal ParseLine(std::u16string_view line) {
  const std::u16string_view kind = Take(line, kBlanks);
  const vel::Guid guid(Take(line, kBlanks));
  if ((kind != u"user" && kind != u"group") || line.empty()) throw WithLocation(vel::SyntaxError());
  return {kind == u"user" ? PrincipalKind::User : PrincipalKind::Group, guid, line};
}

}  // namespace

std::vector<Principal> ReadPrincipals(const vel::WideString& path) {
  std::vector<Principal> principals;
  for (const auto& builtIn : security::kBuiltInPrincipals)
    principals.push_back({builtIn.kind, GuidOf(builtIn), builtIn.name});
  if (!vel::osdep::IsExistingFile(path)) return principals;

  const std::u16string content = ReadText(path);
  std::u16string_view text = content;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(1);
  while (!text.empty()) {
    const std::u16string_view line = Trimmed(Take(text, u"\n"));
    if (!line.empty() && !line.starts_with(u'#')) principals.push_back(ParseLine(line));
  }
  return principals;
}

}  // namespace kq::users
