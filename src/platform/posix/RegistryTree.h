#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::platform {

// The whole registry in memory. Paths begin with a root's name and have single backslashes between
// their components; all names are UTF-8 and compared without regard to case.
//
// In the text form each key is a line in brackets with its values below it. Control characters and
// '%' are written as '%' and two hexadecimal digits, and so are '=', '[' and '#' in a value's name:
//
//   # A comment, which lasts until the next change.
//   [HKEY_LOCAL_MACHINE\Software\Orvanta\Quarn]
//   MachineName=text:rig-7
//   Retries=number:3
//   Cookie=3:%00%FFab        (any other value: the number of its type, and its bytes)
class RegistryTree {
 public:
  struct Value {
    std::string name;
    uint32_t type;
    std::string data;
  };

  struct Key {
    Value* find(std::string_view name);
    void set(Value value);

    std::string path;
    std::vector<Value> values;
  };

  // Nothing when a line can't be understood.
  static std::optional<RegistryTree> parse(std::string_view text);
  std::string text() const;

  Key* find(std::string_view path);
  // Creates the parents too.
  Key& findOrCreate(std::string_view path);
  // Erases the descendants too.
  void erase(std::string_view path);

  std::vector<std::string> subKeyNames(std::string_view path) const;

 private:
  std::map<std::u32string, Key> keys_;  // By folded path, so a key's descendants are adjacent.
};

bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace kq::platform
