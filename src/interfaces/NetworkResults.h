#pragma once

#include "interfaces/HResult.h"

// The results of the network layer, which both sides of its interfaces know. Some faults have
// several results that callers don't tell apart; those after the first are numbered.
namespace kq::hresult {

// A success: the read buffer held no new value.
constexpr HResult kNoNewValue = MakeHResult(0x0ABC0132);

constexpr HResult kInvalidPacket = MakeHResult(0x8ABC0001);
constexpr HResult kInvalidPacket2 = MakeHResult(0x8ABC0002);
constexpr HResult kNotAllowedHere = MakeHResult(0x8ABC0003);
constexpr HResult kDuplicate = MakeHResult(0x8ABC0004);
constexpr HResult kNotFound = MakeHResult(0x8ABC0005);
constexpr HResult kObjectGone = MakeHResult(0x8ABC0006);
constexpr HResult kInputAlreadyConnected = MakeHResult(0x8ABC0007);
constexpr HResult kNameNotResolved = MakeHResult(0x8ABC0008);
constexpr HResult kTimedOut = MakeHResult(0x8ABC0009);
constexpr HResult kDisconnected = MakeHResult(0x8ABC0010);
constexpr HResult kServiceNotRunning = MakeHResult(0x8ABC0011);
constexpr HResult kConnectTimedOut = MakeHResult(0x8ABC0012);
constexpr HResult kSocketsNotStarted = MakeHResult(0x8ABC0013);
constexpr HResult kWriterExists = MakeHResult(0x8ABC0018);
constexpr HResult kNetworkError = MakeHResult(0x8ABC0019);
constexpr HResult kCacheOverflow = MakeHResult(0x8ABC001A);
constexpr HResult kNoMoreDataPoints = MakeHResult(0x8ABC001B);
constexpr HResult kIncorrectData = MakeHResult(0x8ABC001C);
constexpr HResult kAlreadySubscribed = MakeHResult(0x8ABC001E);
constexpr HResult kBufferFull = MakeHResult(0x8ABC001F);
constexpr HResult kReadOnlyItem = MakeHResult(0x8ABC0020);
constexpr HResult kInvalidURL = MakeHResult(0x8ABC0021);
constexpr HResult kInvalidMachineName = MakeHResult(0x8ABC0022);
constexpr HResult kInvalidMachineName2 = MakeHResult(0x8ABC0023);
constexpr HResult kInvalidMachineName3 = MakeHResult(0x8ABC0024);
constexpr HResult kInvalidProcessName = MakeHResult(0x8ABC0025);
constexpr HResult kInvalidProcessName2 = MakeHResult(0x8ABC0026);
constexpr HResult kInvalidVariableName = MakeHResult(0x8ABC0027);
constexpr HResult kInvalidVariableName2 = MakeHResult(0x8ABC0028);
constexpr HResult kInvalidURL2 = MakeHResult(0x8ABC0029);
constexpr HResult kInvalidURL3 = MakeHResult(0x8ABC0030);
constexpr HResult kThreadNotStarted = MakeHResult(0x8ABC0034);
constexpr HResult kProcessManagerUnavailable = MakeHResult(0x8ABC0035);
constexpr HResult kItemDoesNotExist = MakeHResult(0x8ABC0052);
constexpr HResult kProcessShutDown = MakeHResult(0x8ABC0063);
constexpr HResult kItemAccessDenied = MakeHResult(0x8ABC0064);
constexpr HResult kReadAccessDenied = MakeHResult(0x8ABC0065);
constexpr HResult kWriteAccessDenied = MakeHResult(0x8ABC0066);
constexpr HResult kDisabledEventActivated = MakeHResult(0x8ABC0071);
constexpr HResult kHostNameNotResolved = MakeHResult(0x8ABC0081);
constexpr HResult kAddressNotResolved = MakeHResult(0x8ABC0082);
constexpr HResult kUnknownAttributeName = MakeHResult(0x8ABC0091);
constexpr HResult kInvalidAttributeValue = MakeHResult(0x8ABC0092);
constexpr HResult kAttributeAccessFailed = MakeHResult(0x8ABC0093);
constexpr HResult kInvalidURL4 = MakeHResult(0x8ABC0100);
constexpr HResult kInvalidURL5 = MakeHResult(0x8ABC0101);
constexpr HResult kInvalidURL6 = MakeHResult(0x8ABC0102);
constexpr HResult kInvalidURL7 = MakeHResult(0x8ABC0103);
constexpr HResult kInvalidURL8 = MakeHResult(0x8ABC0104);
constexpr HResult kInvalidPath = MakeHResult(0x8ABC0170);

}  // namespace kq::hresult
