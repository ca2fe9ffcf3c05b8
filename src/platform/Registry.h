#pragma once

#include <cstdint>

// Every function returns 0 or a Windows error number, and leaves the last error alone. Names are
// compared without regard to case. The narrow forms take and give the ANSI code page, in the data
// of text values too; the wide forms UTF-16.
namespace kq::platform {

struct KeyObject;
using KeyHandle = KeyObject*;

enum class RegistryRoot { Classes, CurrentUser, LocalMachine, Users };

// Access rights, and the view of a key.
inline constexpr uint32_t kKeyQueryValue = 0x1;
inline constexpr uint32_t kKeySetValue = 0x2;
inline constexpr uint32_t kKeyCreateSubKey = 0x4;
inline constexpr uint32_t kKeyEnumerateSubKeys = 0x8;
inline constexpr uint32_t kKeyView64 = 0x100;
inline constexpr uint32_t kKeyView32 = 0x200;
inline constexpr uint32_t kKeyReadControl = 0x20000;

// Types of values.
inline constexpr uint32_t kRegString = 1;
inline constexpr uint32_t kRegExpandString = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiString = 7;

// Always open; closing it does nothing.
KeyHandle RootKey(RegistryRoot root);

// Opens a root of another machine's registry. From Linux none can be reached.
uint32_t ConnectRegistry(const char* machine, KeyHandle root, KeyHandle& result);
uint32_t ConnectRegistry(const char16_t* machine, KeyHandle root, KeyHandle& result);

uint32_t OpenKey(KeyHandle parent, const char* path, uint32_t access, KeyHandle& result);
uint32_t OpenKey(KeyHandle parent, const char16_t* path, uint32_t access, KeyHandle& result);

// Opens a key after creating whatever is missing of its path.
uint32_t CreateKey(KeyHandle parent, const char* path, uint32_t access, KeyHandle& result);

void CloseKey(KeyHandle key) noexcept;

// Refuses a key that has sub-keys.
uint32_t DeleteKey(KeyHandle parent, const char* path);

// `size` gives the room at `data` and receives the value's size, both in bytes. With null `data`
// only the type and the size are read. Too little room is the error "more data". A text need not
// end in a NUL.
uint32_t QueryValue(KeyHandle key, const char* name, uint32_t& type, void* data, uint32_t& size);
uint32_t QueryValue(KeyHandle key, const char16_t* name, uint32_t& type, void* data,
                    uint32_t& size);

uint32_t SetValue(KeyHandle key, const char* name, uint32_t type, const void* data, uint32_t size);
uint32_t DeleteValue(KeyHandle key, const char* name);

struct NameCount {
  uint32_t count = 0;
  uint32_t longest = 0;  // Room enough for each narrow name, without its NUL.
};

uint32_t CountSubKeys(KeyHandle key, NameCount& result);
uint32_t CountValues(KeyHandle key, NameCount& result);

// Copies one name with its NUL into `room` bytes.
uint32_t SubKeyName(KeyHandle key, uint32_t index, char* name, uint32_t room);
uint32_t ValueName(KeyHandle key, uint32_t index, char* name, uint32_t room);

}  // namespace kq::platform
