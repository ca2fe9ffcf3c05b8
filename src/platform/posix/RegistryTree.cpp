#include "platform/posix/RegistryTree.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/Registry.h"
#include "platform/posix/Escape.h"
#include "platform/posix/Unicode.h"

namespace kq::platform {
namespace {

using Value = RegistryTree::Value;

constexpr size_t kNowhere = std::string_view::npos;
constexpr std::string_view kTextForm = "text";
constexpr std::string_view kNumberForm = "number";

std::u32string Folded(std::string_view text) {
  std::u32string folded;
  while (!text.empty()) folded += FoldCase(TakeCharacter(text));
  return folded;
}

std::optional<uint32_t> ParseNumber(std::string_view text) {
  uint32_t number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  if (error != std::errc() || end != text.end()) return std::nullopt;
  return number;
}

std::string ValueLine(const Value& value) {
  std::string form = std::to_string(value.type);
  std::string content;
  if (value.type == kRegString && value.data.ends_with('\0')) {
    form = kTextForm;
    content = Escape(std::string_view(value.data.data(), value.data.size() - 1));
  } else if (uint32_t number = 0; value.type == kRegDword && value.data.size() == sizeof number) {
    std::memcpy(&number, value.data.data(), sizeof number);
    form = kNumberForm;
    content = std::to_string(number);
  } else {
    content = Escape(value.data, {}, HighBytes::Escape);
  }
  return Escape(value.name, "=[#") + '=' + form + ':' + content + '\n';
}

std::optional<Value> ParseValue(std::string_view line) {
  const size_t equals = line.find('=');
  const size_t colon = line.find(':', equals);
  if (colon == kNowhere) return std::nullopt;
  const std::string_view form = line.substr(equals + 1, colon - equals - 1);
  const auto name = Unescape(line.substr(0, equals));
  const auto content = Unescape(line.substr(colon + 1));
  if (!name || !content) return std::nullopt;

  if (form == kTextForm) return Value{*name, kRegString, *content + '\0'};
  if (const auto type = ParseNumber(form)) return Value{*name, *type, *content};
  const auto number = ParseNumber(*content);
  if (form != kNumberForm || !number) return std::nullopt;
  return Value{*name, kRegDword, {reinterpret_cast<const char*>(&*number), sizeof *number}};
}

std::optional<std::string> ParsePath(std::string_view line) {
  if (!line.ends_with(']')) return std::nullopt;
  auto path = Unescape(line.substr(1, line.size() - 2));
  if (!path || ('\\' + *path + '\\').find("\\\\") != kNowhere) return std::nullopt;
  return path;
}

std::string_view TakeLine(std::string_view& text) {
  std::string_view line = text.substr(0, text.find('\n'));
  text.remove_prefix(std::min(line.size() + 1, text.size()));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) { return Folded(a) == Folded(b); }

Value* RegistryTree::Key::find(std::string_view name) {
  const auto found = std::find_if(values.begin(), values.end(), [&](const Value& value) {
    return EqualNoCase(value.name, name);
  });
  return found == values.end() ? nullptr : &*found;
}

void RegistryTree::Key::set(Value value) {
  if (Value* existing = find(value.name)) {
    existing->type = value.type;
    existing->data = std::move(value.data);
  } else {
    values.push_back(std::move(value));
  }
}

std::optional<RegistryTree> RegistryTree::parse(std::string_view text) {
  RegistryTree tree;
  Key* key = nullptr;
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    if (line.find_first_not_of(" \t") == kNowhere || line.starts_with('#')) continue;
    if (line.starts_with('[')) {
      const auto path = ParsePath(line);
      if (!path) return std::nullopt;
      key = &tree.findOrCreate(*path);
    } else {
      auto value = ParseValue(line);
      if (!key || !value) return std::nullopt;
      key->set(std::move(*value));
    }
  }
  return tree;
}

std::string RegistryTree::text() const {
  std::string text;
  for (const auto& [folded, key] : keys_) {
    // A key that only leads to others goes without saying.
    if (key.values.empty() && !subKeyNames(key.path).empty()) continue;
    text += '[' + Escape(key.path) + "]\n";
    for (const Value& value : key.values) text += ValueLine(value);
    text += '\n';
  }
  return text;
}

RegistryTree::Key* RegistryTree::find(std::string_view path) {
  const auto found = keys_.find(Folded(path));
  return found == keys_.end() ? nullptr : &found->second;
}

// A new key's path keeps the spelling that its parents have already.
RegistryTree::Key& RegistryTree::findOrCreate(std::string_view path) {
  std::string parent;
  for (;;) {
    const size_t separator = path.find('\\');
    const std::string next = parent.append(path.substr(0, separator));
    Key& key = keys_.try_emplace(Folded(next), Key{next, {}}).first->second;
    if (separator == kNowhere) return key;
    parent = key.path + '\\';
    path.remove_prefix(separator + 1);
  }
}

void RegistryTree::erase(std::string_view path) {
  const std::u32string prefix = Folded(path) + U'\\';
  std::erase_if(keys_,
                [&](const auto& entry) { return (entry.first + U'\\').starts_with(prefix); });
}

std::vector<std::string> RegistryTree::subKeyNames(std::string_view path) const {
  const std::u32string prefix = Folded(path) + U'\\';
  std::vector<std::string> names;
  for (auto entry = keys_.lower_bound(prefix);
       entry != keys_.end() && entry->first.starts_with(prefix); ++entry) {
    if (entry->first.find(U'\\', prefix.size()) != kNowhere) continue;
    const std::string& childPath = entry->second.path;
    names.push_back(childPath.substr(childPath.rfind('\\') + 1));
  }
  return names;
}

}  // namespace kq::platform
