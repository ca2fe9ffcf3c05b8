#include "platform/Registry.h"

#include <windows.h>

#include "platform/windows/Wide.h"

namespace kq::platform {
namespace {

HKEY Native(KeyHandle key) { return reinterpret_cast<HKEY>(key); }

template <class Open>
uint32_t Opened(KeyHandle& result, Open open) {
  HKEY key = nullptr;
  const LSTATUS status = open(&key);
  if (status == ERROR_SUCCESS) result = reinterpret_cast<KeyHandle>(key);
  return status;
}

template <class Query, class Char>
uint32_t QueryWith(Query query, KeyHandle key, const Char* name, uint32_t& type, void* data,
                   uint32_t& size) {
  DWORD nativeType = REG_NONE;
  DWORD nativeSize = size;
  const LSTATUS status =
      query(Native(key), name, nullptr, &nativeType, static_cast<BYTE*>(data), &nativeSize);
  type = nativeType;
  size = nativeSize;
  return status;
}

// The system counts the longest name in UTF-16 units, of which each can take three narrow bytes.
NameCount NarrowNames(DWORD count, DWORD longest) {
  constexpr uint32_t kMostBytesPerUnit = 3;
  return {count, longest * kMostBytesPerUnit};
}

}  // namespace

KeyHandle RootKey(RegistryRoot root) {
  const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
  return reinterpret_cast<KeyHandle>(roots[static_cast<size_t>(root)]);
}

uint32_t ConnectRegistry(const char* machine, KeyHandle root, KeyHandle& result) {
  return Opened(result, [&](HKEY* key) { return RegConnectRegistryA(machine, Native(root), key); });
}

uint32_t ConnectRegistry(const char16_t* machine, KeyHandle root, KeyHandle& result) {
  return Opened(result,
                [&](HKEY* key) { return RegConnectRegistryW(AsWide(machine), Native(root), key); });
}

uint32_t OpenKey(KeyHandle parent, const char* path, uint32_t access, KeyHandle& result) {
  return Opened(result,
                [&](HKEY* key) { return RegOpenKeyExA(Native(parent), path, 0, access, key); });
}

uint32_t OpenKey(KeyHandle parent, const char16_t* path, uint32_t access, KeyHandle& result) {
  return Opened(result, [&](HKEY* key) {
    return RegOpenKeyExW(Native(parent), AsWide(path), 0, access, key);
  });
}

uint32_t CreateKey(KeyHandle parent, const char* path, uint32_t access, KeyHandle& result) {
  return Opened(result, [&](HKEY* key) {
    return RegCreateKeyExA(Native(parent), path, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                           nullptr, key, nullptr);
  });
}

void CloseKey(KeyHandle key) noexcept { RegCloseKey(Native(key)); }

uint32_t DeleteKey(KeyHandle parent, const char* path) {
  return RegDeleteKeyA(Native(parent), path);
}

uint32_t QueryValue(KeyHandle key, const char* name, uint32_t& type, void* data, uint32_t& size) {
  return QueryWith(RegQueryValueExA, key, name, type, data, size);
}

uint32_t QueryValue(KeyHandle key, const char16_t* name, uint32_t& type, void* data,
                    uint32_t& size) {
  return QueryWith(RegQueryValueExW, key, AsWide(name), type, data, size);
}

uint32_t SetValue(KeyHandle key, const char* name, uint32_t type, const void* data, uint32_t size) {
  return RegSetValueExA(Native(key), name, 0, type, static_cast<const BYTE*>(data), size);
}

uint32_t DeleteValue(KeyHandle key, const char* name) { return RegDeleteValueA(Native(key), name); }

uint32_t CountSubKeys(KeyHandle key, NameCount& result) {
  DWORD count = 0;
  DWORD longest = 0;
  const LSTATUS status = RegQueryInfoKeyA(Native(key), nullptr, nullptr, nullptr, &count, &longest,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  result = NarrowNames(count, longest);
  return status;
}

uint32_t CountValues(KeyHandle key, NameCount& result) {
  DWORD count = 0;
  DWORD longest = 0;
  const LSTATUS status = RegQueryInfoKeyA(Native(key), nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, &count, &longest, nullptr, nullptr, nullptr);
  result = NarrowNames(count, longest);
  return status;
}

uint32_t SubKeyName(KeyHandle key, uint32_t index, char* name, uint32_t room) {
  DWORD size = room;
  return RegEnumKeyExA(Native(key), index, name, &size, nullptr, nullptr, nullptr, nullptr);
}

uint32_t ValueName(KeyHandle key, uint32_t index, char* name, uint32_t room) {
  DWORD size = room;
  return RegEnumValueA(Native(key), index, name, &size, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace kq::platform
