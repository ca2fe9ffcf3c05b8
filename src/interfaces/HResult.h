#pragma once

#include <cstdint>

namespace kq {

// The result of a call into a companion: negative for a failure.
using HResult = int32_t;

constexpr HResult MakeHResult(uint32_t bits) { return static_cast<HResult>(bits); }
constexpr bool Succeeded(HResult result) { return result >= 0; }
constexpr bool Failed(HResult result) { return result < 0; }

namespace hresult {

constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;
constexpr HResult kPending = MakeHResult(0x8000000A);
constexpr HResult kNotImplemented = MakeHResult(0x80004001);
constexpr HResult kNoInterface = MakeHResult(0x80004002);
constexpr HResult kInvalidPointer = MakeHResult(0x80004003);
constexpr HResult kAborted = MakeHResult(0x80004004);
constexpr HResult kFail = MakeHResult(0x80004005);
constexpr HResult kUnexpected = MakeHResult(0x8000FFFF);
constexpr HResult kAccessDenied = MakeHResult(0x80070005);
constexpr HResult kInvalidHandle = MakeHResult(0x80070006);
constexpr HResult kOutOfMemory = MakeHResult(0x8007000E);
constexpr HResult kInvalidArgument = MakeHResult(0x80070057);

}  // namespace hresult
}  // namespace kq
