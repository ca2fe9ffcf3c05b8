#include "client/Errors.h"

#include "interfaces/RealTime.h"

namespace kq::client {
namespace {

constexpr struct {
  HResult result;
  QRBError code;
} kStandardFailures[] = {
    {hresult::kNotImplemented, QRBErrorFeatureNotAvailable},
    {hresult::kNoInterface, QRBErrorFeatureNotAvailable},
    {hresult::kInvalidPointer, QRBErrorInvalidArgument},
    {hresult::kInvalidHandle, QRBErrorInvalidArgument},
    {hresult::kInvalidArgument, QRBErrorInvalidArgument},
    {hresult::kAborted, QRBErrorAborted},
    {hresult::kPending, QRBErrorDataPending},
    {hresult::kAccessDenied, QRBErrorAccessDenied},
    {hresult::kOutOfMemory, QRBErrorOutOfMemory},
};

constexpr struct {
  uint32_t first;
  uint32_t last;
  QRBError code;
} kNetworkFailures[] = {
    {0x8ABC0001, 0x8ABC0001, QRBErrorInvalidPacket},
    {0x8ABC0002, 0x8ABC0002, QRBErrorInvalidPacket},
    {0x8ABC0003, 0x8ABC0003, QRBErrorNotAllowedHere},
    {0x8ABC0004, 0x8ABC0004, QRBErrorDuplicate},
    {0x8ABC0005, 0x8ABC0005, QRBErrorItemNotFound},
    {0x8ABC0006, 0x8ABC0006, QRBErrorObjectGone},
    {0x8ABC0007, 0x8ABC0007, QRBErrorInputAlreadyConnected},
    {0x8ABC0008, 0x8ABC0008, QRBErrorNameNotResolved},
    {0x8ABC0009, 0x8ABC0009, QRBErrorTimedOut},
    {0x8ABC0010, 0x8ABC0010, QRBErrorDisconnected},
    {0x8ABC0011, 0x8ABC0011, QRBErrorServiceNotResolved},
    {0x8ABC0012, 0x8ABC0012, QRBErrorConnectTimedOut},
    {0x8ABC0013, 0x8ABC0013, QRBErrorSocketsNotStarted},
    {0x8ABC0018, 0x8ABC0018, QRBErrorWriterExists},
    {0x8ABC0019, 0x8ABC0019, QRBErrorNetwork},
    {0x8ABC001A, 0x8ABC001A, QRBErrorCacheOverflow},
    {0x8ABC001B, 0x8ABC001B, QRBErrorNoMoreDataPoints},
    {0x8ABC001C, 0x8ABC001C, QRBErrorIncorrectData},
    {0x8ABC001E, 0x8ABC001E, QRBErrorAlreadySubscribed},
    {0x8ABC001F, 0x8ABC001F, QRBErrorBufferFull},
    {0x8ABC0020, 0x8ABC0020, QRBErrorReadOnlyItem},
    {0x8ABC0021, 0x8ABC0021, QRBErrorInvalidNetworkVariableName},
    {0x8ABC0022, 0x8ABC0024, QRBErrorInvalidMachineName},
    {0x8ABC0025, 0x8ABC0026, QRBErrorInvalidProcessName},
    {0x8ABC0027, 0x8ABC0028, QRBErrorInvalidVariableName},
    {0x8ABC0029, 0x8ABC0029, QRBErrorInvalidNetworkVariableName},
    {0x8ABC0030, 0x8ABC0030, QRBErrorInvalidNetworkVariableName},
    {0x8ABC0034, 0x8ABC0034, QRBErrorThreadNotStarted},
    {0x8ABC0035, 0x8ABC0035, QRBErrorProcessManagerUnavailable},
    {0x8ABC0052, 0x8ABC0052, QRBErrorItemDoesNotExist},
    {0x8ABC0063, 0x8ABC0063, QRBErrorProcessShutDown},
    {0x8ABC0064, 0x8ABC0064, QRBErrorAccessDenied},
    {0x8ABC0065, 0x8ABC0065, QRBErrorReadAccessDenied},
    {0x8ABC0066, 0x8ABC0066, QRBErrorWriteAccessDenied},
    {0x8ABC0071, 0x8ABC0071, QRBErrorDisabledEventActivated},
    {0x8ABC0081, 0x8ABC0081, QRBErrorHostNameNotResolved},
    {0x8ABC0082, 0x8ABC0082, QRBErrorAddressNotResolved},
    {0x8ABC0091, 0x8ABC0091, QRBErrorUnknownAttributeName},
    {0x8ABC0092, 0x8ABC0092, QRBErrorInvalidAttributeValue},
    {0x8ABC0093, 0x8ABC0093, QRBErrorAttributeAccessFailed},
    {0x8ABC0100, 0x8ABC0104, QRBErrorInvalidNetworkVariableName},
    {0x8ABC0170, 0x8ABC0170, QRBErrorInvalidPath},
};

}  // namespace

QRBError HResultToQRBError(HResult result) noexcept {
  if (Succeeded(result)) return QRBSuccess;
  for (const auto& failure : kStandardFailures)
    if (result == failure.result) return failure.code;
  const auto bits = static_cast<uint32_t>(result);
  for (const auto& range : kNetworkFailures)
    if (bits >= range.first && bits <= range.last) return range.code;
  return QRBErrorUnexpected;
}

QRBConnectionStatus ItemStateToStatus(uint32_t state) noexcept {
  switch (state) {
    case ItemState::Connected:
      return QRBStatusConnected;
    case ItemState::Refused:
    case ItemState::Closed:
    case ItemState::Failed:
    case ItemState::Aborted:
      return QRBStatusDisconnected;
    default:
      return QRBStatusConnecting;
  }
}

}  // namespace kq::client
