#pragma once

#include "interfaces/HResult.h"

// Those results of the network layer that have a meaning on both sides of its interfaces.
namespace kq::hresult {

// A success: the read buffer held no new value.
constexpr HResult kNoNewValue = MakeHResult(0x0ABC0132);

constexpr HResult kInvalidPacket = MakeHResult(0x8ABC0001);
constexpr HResult kNotAllowedHere = MakeHResult(0x8ABC0003);
constexpr HResult kNotFound = MakeHResult(0x8ABC0005);
constexpr HResult kNameNotResolved = MakeHResult(0x8ABC0008);
constexpr HResult kTimedOut = MakeHResult(0x8ABC0009);
constexpr HResult kDisconnected = MakeHResult(0x8ABC0010);
constexpr HResult kServiceNotRunning = MakeHResult(0x8ABC0011);
constexpr HResult kConnectTimedOut = MakeHResult(0x8ABC0012);
constexpr HResult kSocketsNotStarted = MakeHResult(0x8ABC0013);
constexpr HResult kNetworkError = MakeHResult(0x8ABC0019);
constexpr HResult kCacheOverflow = MakeHResult(0x8ABC001A);
constexpr HResult kIncorrectData = MakeHResult(0x8ABC001C);
constexpr HResult kBufferFull = MakeHResult(0x8ABC001F);
constexpr HResult kReadOnlyItem = MakeHResult(0x8ABC0020);
constexpr HResult kInvalidURL = MakeHResult(0x8ABC0021);
constexpr HResult kProcessManagerUnavailable = MakeHResult(0x8ABC0035);
constexpr HResult kItemDoesNotExist = MakeHResult(0x8ABC0052);
constexpr HResult kProcessShutDown = MakeHResult(0x8ABC0063);
constexpr HResult kItemAccessDenied = MakeHResult(0x8ABC0064);
constexpr HResult kInvalidPath = MakeHResult(0x8ABC0170);

}  // namespace kq::hresult
