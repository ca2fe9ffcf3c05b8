#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hoskel.h"

// Memory that the caller gives back through QRBFreeMemory or QRBHandleToStrings.
namespace kq::client {

struct FreeCallerMemory {
  void operator()(void* memory) const noexcept { ::operator delete(memory); }
};

// Freed again unless it is released to the caller.
using CallerString = std::unique_ptr<char, FreeCallerMemory>;

// A copy of `length` characters, and a NUL.
CallerString NewCallerBuffer(const char* characters, uint64_t length);
CallerString NewCallerString(const char* text);

// Hands all the strings to the caller, in an array of the caller's.
void ReleaseStrings(std::vector<CallerString> strings, char** destination) noexcept;

// The same in a new list, which is null when there are none. A failure leaves the outs alone.
void ReleaseStringList(std::vector<CallerString> strings, QRBStringList* list, uint32_t* count);

}  // namespace kq::client
