#include "platform/Registry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/posix/RegistryFile.h"
#include "platform/posix/Unicode.h"

namespace kq::platform {

// An open key is only its place. Every operation reads the file afresh, and so sees at once what
// another process has changed.
struct KeyObject {
  std::string path;
  uint32_t access;
};

namespace {

using Names = std::vector<std::string>;

constexpr uint32_t kEveryAccess = UINT32_MAX;
constexpr std::string_view kSoftware = "HKEY_LOCAL_MACHINE\\Software";
constexpr std::string_view kSoftware32 = "HKEY_LOCAL_MACHINE\\Software\\Wow6432Node";

std::vector<KeyObject>& Roots() {
  static auto& roots = *new std::vector<KeyObject>{{"HKEY_CLASSES_ROOT", kEveryAccess},
                                                   {"HKEY_CURRENT_USER", kEveryAccess},
                                                   {"HKEY_LOCAL_MACHINE", kEveryAccess},
                                                   {"HKEY_USERS", kEveryAccess}};
  return roots;
}

// These exist on a machine whose registry has never been written, and can't be deleted.
bool IsBuiltIn(std::string_view path) {
  return path.find('\\') == std::string_view::npos || EqualNoCase(path, kSoftware) ||
         EqualNoCase(path, kSoftware32);
}

RegistryTree::Key* Find(RegistryTree& tree, std::string_view path) {
  return IsBuiltIn(path) ? &tree.findOrCreate(path) : tree.find(path);
}

bool IsWithin(std::string_view path, std::string_view key) {
  return EqualNoCase(path.substr(0, key.size()), key) &&
         (path.size() == key.size() || path[key.size()] == '\\');
}

// The 32-bit view has a Software key of its own, and shares all the rest.
std::string PathBelow(const KeyObject& parent, std::string_view relative, uint32_t access) {
  std::string path = parent.path + '\\';
  for (const char character : relative) {
    if (character != '\\' || !path.ends_with('\\')) path += character;
  }
  if (path.ends_with('\\')) path.pop_back();
  if ((access & kKeyView32) && IsWithin(path, kSoftware) && !IsWithin(path, kSoftware32))
    path.replace(0, kSoftware.size(), kSoftware32);
  return path;
}

// Checks the handle, and runs the operation on its key through ReadRegistry or ChangeRegistry.
template <class Operation>
uint32_t WithKey(uint32_t (&visit)(const RegistryVisitor&), KeyHandle handle, uint32_t neededAccess,
                 Operation operation) {
  if (!handle) return kErrorInvalidHandle;
  if ((handle->access & neededAccess) != neededAccess) return kErrorAccessDenied;
  return visit([&](RegistryTree& tree) {
    RegistryTree::Key* key = Find(tree, handle->path);
    return key ? operation(tree, *key) : kErrorKeyDeleted;
  });
}

uint32_t ReadValue(KeyHandle handle, std::string_view name, RegistryTree::Value& result) {
  return WithKey(ReadRegistry, handle, kKeyQueryValue, [&](auto& /*tree*/, auto& key) {
    const RegistryTree::Value* value = key.find(name);
    if (value) result = *value;
    return value ? kErrorSuccess : kErrorFileNotFound;
  });
}

uint32_t CopyOut(const void* bytes, size_t count, void* data, uint32_t& size) {
  const bool fits = count <= size;
  size = static_cast<uint32_t>(count);
  if (!data) return kErrorSuccess;
  if (!fits) return kErrorMoreData;
  std::memcpy(data, bytes, count);
  return kErrorSuccess;
}

uint32_t ListSubKeys(KeyHandle handle, uint32_t neededAccess, Names& names) {
  return WithKey(ReadRegistry, handle, neededAccess, [&](auto& tree, auto& key) {
    names = tree.subKeyNames(key.path);
    return kErrorSuccess;
  });
}

uint32_t ListValues(KeyHandle handle, Names& names) {
  return WithKey(ReadRegistry, handle, kKeyQueryValue, [&](auto& /*tree*/, auto& key) {
    for (const RegistryTree::Value& value : key.values) names.push_back(value.name);
    return kErrorSuccess;
  });
}

NameCount Measure(const Names& names) {
  size_t longest = 0;
  for (const std::string& name : names) longest = std::max(longest, name.size());
  return {static_cast<uint32_t>(names.size()), static_cast<uint32_t>(longest)};
}

uint32_t CopyName(const Names& names, uint32_t index, char* name, uint32_t room) {
  if (index >= names.size()) return kErrorNoMoreItems;
  return CopyOut(names[index].c_str(), names[index].size() + 1, name, room);
}

}  // namespace

KeyHandle RootKey(RegistryRoot root) { return &Roots()[static_cast<size_t>(root)]; }

uint32_t ConnectRegistry(const char* /*machine*/, KeyHandle /*root*/, KeyHandle& /*result*/) {
  return kErrorBadNetPath;
}

uint32_t ConnectRegistry(const char16_t* /*machine*/, KeyHandle /*root*/, KeyHandle& /*result*/) {
  return kErrorBadNetPath;
}

uint32_t OpenKey(KeyHandle parent, const char* path, uint32_t access, KeyHandle& result) {
  return WithKey(ReadRegistry, parent, 0, [&](auto& tree, auto& /*key*/) {
    const RegistryTree::Key* child = Find(tree, PathBelow(*parent, path, access));
    if (child) result = new KeyObject{child->path, access};
    return child ? kErrorSuccess : kErrorFileNotFound;
  });
}

uint32_t OpenKey(KeyHandle parent, const char16_t* path, uint32_t access, KeyHandle& result) {
  return OpenKey(parent, ToUtf8(path).c_str(), access, result);
}

uint32_t CreateKey(KeyHandle parent, const char* path, uint32_t access, KeyHandle& result) {
  uint32_t error = OpenKey(parent, path, access, result);
  if (error != kErrorFileNotFound) return error;

  const std::string fullPath = PathBelow(*parent, path, access);
  error = WithKey(ChangeRegistry, parent, 0, [&](auto& tree, auto& /*key*/) {
    tree.findOrCreate(fullPath);
    return kErrorSuccess;
  });
  if (error == kErrorSuccess) result = new KeyObject{fullPath, access};
  return error;
}

void CloseKey(KeyHandle key) noexcept {
  if (key && key->access != kEveryAccess) delete key;
}

uint32_t DeleteKey(KeyHandle parent, const char* path) {
  return WithKey(ChangeRegistry, parent, 0, [&](auto& tree, auto& /*key*/) {
    const std::string fullPath = PathBelow(*parent, path, 0);
    if (!Find(tree, fullPath)) return kErrorFileNotFound;
    if (IsBuiltIn(fullPath) || !tree.subKeyNames(fullPath).empty()) return kErrorAccessDenied;
    tree.erase(fullPath);
    return kErrorSuccess;
  });
}

uint32_t QueryValue(KeyHandle key, const char* name, uint32_t& type, void* data, uint32_t& size) {
  RegistryTree::Value value{};
  if (const uint32_t error = ReadValue(key, name, value)) return error;
  type = value.type;
  return CopyOut(value.data.data(), value.data.size(), data, size);
}

uint32_t QueryValue(KeyHandle key, const char16_t* name, uint32_t& type, void* data,
                    uint32_t& size) {
  RegistryTree::Value value{};
  if (const uint32_t error = ReadValue(key, ToUtf8(name), value)) return error;
  type = value.type;
  if (type != kRegString && type != kRegExpandString && type != kRegMultiString)
    return CopyOut(value.data.data(), value.data.size(), data, size);
  const std::u16string text = ToUtf16(value.data);
  return CopyOut(text.data(), text.size() * sizeof(char16_t), data, size);
}

uint32_t SetValue(KeyHandle key, const char* name, uint32_t type, const void* data, uint32_t size) {
  const auto* bytes = static_cast<const char*>(data);
  return WithKey(ChangeRegistry, key, kKeySetValue, [&](auto& /*tree*/, auto& stored) {
    stored.set({name, type, std::string(bytes, bytes + size)});
    return kErrorSuccess;
  });
}

uint32_t DeleteValue(KeyHandle key, const char* name) {
  return WithKey(ChangeRegistry, key, kKeySetValue, [&](auto& /*tree*/, auto& stored) {
    const size_t erased = std::erase_if(
        stored.values, [&](const auto& value) { return EqualNoCase(value.name, name); });
    return erased > 0 ? kErrorSuccess : kErrorFileNotFound;
  });
}

uint32_t CountSubKeys(KeyHandle key, NameCount& result) {
  Names names;
  const uint32_t error = ListSubKeys(key, kKeyQueryValue, names);
  result = Measure(names);
  return error;
}

uint32_t CountValues(KeyHandle key, NameCount& result) {
  Names names;
  const uint32_t error = ListValues(key, names);
  result = Measure(names);
  return error;
}

uint32_t SubKeyName(KeyHandle key, uint32_t index, char* name, uint32_t room) {
  Names names;
  if (const uint32_t error = ListSubKeys(key, kKeyEnumerateSubKeys, names)) return error;
  return CopyName(names, index, name, room);
}

uint32_t ValueName(KeyHandle key, uint32_t index, char* name, uint32_t room) {
  Names names;
  if (const uint32_t error = ListValues(key, names)) return error;
  return CopyName(names, index, name, room);
}

}  // namespace kq::platform
