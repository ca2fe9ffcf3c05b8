#pragma once

#include <optional>
#include <string>

// Libraries loaded at run time. A failed call leaves its reason in the thread's last error.
namespace kq::platform {

struct Module;

enum class DependencySearch { Standard, BesideModule };

// Null on failure. On Linux "name.dll" stands for "name.so" or else "libname.so", and a library
// says itself where its dependencies are.
Module* OpenModule(const char16_t* path, DependencySearch search);
void CloseModule(Module* module);

// Keeps the library that holds the address, and those it needs, loaded until the process ends.
void PinModuleOf(const void* address) noexcept;

// Null when the module exports no such name.
void* FindSymbol(Module* module, const char* name);

std::optional<std::u16string> ExecutablePath();

// The absolute path of the library or executable that holds the address.
std::optional<std::u16string> ModulePathOf(const void* address);

}  // namespace kq::platform
