/*
 * Translates the results and item states of the network layer into the codes and statuses of the
 * public interface. A failed result is looked up first among single standard failures, then among
 * network failures that may span a run of values, and gets a general code if neither table has it.
 * ThrowIfFailed throws what this lookup returns, and the export frames catch it and return it as
 * the code.
 */
#include "client/Errors.h"

#include "interfaces/NetworkResults.h"
#include "interfaces/RealTime.h"

namespace kq::client {
namespace {

// Matched by exact value. Several results may share a code, as kNotImplemented and kNoInterface
// do, so a code can't be turned back into its result.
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

// A result, or a run of results from `first` to `last`, and the code of each.
struct NetworkFailure {
  // A lone result becomes a run whose two ends are equal, so one range test serves both kinds of
  // row.
  constexpr NetworkFailure(HResult only, QRBError error) : NetworkFailure(only, only, error) {}
  // `from` must not be greater than `to` as a signed value, or the row matches nothing.
  constexpr NetworkFailure(HResult from, HResult to, QRBError error)
      : first(from), last(to), code(error) {}

  HResult first;
  HResult last;
  QRBError code;
};

// A row with two results also covers every value between them, named or not, so check the numbers
// before widening a run. The first row that covers a result wins, which makes order matter if runs
// overlap.
constexpr NetworkFailure kNetworkFailures[] = {
    {hresult::kInvalidPacket, hresult::kInvalidPacket2, QRBErrorInvalidPacket},
    {hresult::kNotAllowedHere, QRBErrorNotAllowedHere},
    {hresult::kDuplicate, QRBErrorDuplicate},
    {hresult::kNotFound, QRBErrorItemNotFound},
    {hresult::kObjectGone, QRBErrorObjectGone},
    {hresult::kInputAlreadyConnected, QRBErrorInputAlreadyConnected},
    {hresult::kNameNotResolved, QRBErrorNameNotResolved},
    {hresult::kTimedOut, QRBErrorTimedOut},
    {hresult::kDisconnected, QRBErrorDisconnected},
    {hresult::kServiceNotRunning, QRBErrorServiceNotResolved},
    {hresult::kConnectTimedOut, QRBErrorConnectTimedOut},
    {hresult::kSocketsNotStarted, QRBErrorSocketsNotStarted},
    {hresult::kWriterExists, QRBErrorWriterExists},
    {hresult::kNetworkError, QRBErrorNetwork},
    {hresult::kCacheOverflow, QRBErrorCacheOverflow},
    {hresult::kNoMoreDataPoints, QRBErrorNoMoreDataPoints},
    {hresult::kIncorrectData, QRBErrorIncorrectData},
    {hresult::kAlreadySubscribed, QRBErrorAlreadySubscribed},
    {hresult::kBufferFull, QRBErrorBufferFull},
    {hresult::kReadOnlyItem, QRBErrorReadOnlyItem},
    {hresult::kInvalidURL, QRBErrorInvalidNetworkVariableName},
    {hresult::kInvalidMachineName, hresult::kInvalidMachineName3, QRBErrorInvalidMachineName},
    {hresult::kInvalidProcessName, hresult::kInvalidProcessName2, QRBErrorInvalidProcessName},
    {hresult::kInvalidVariableName, hresult::kInvalidVariableName2, QRBErrorInvalidVariableName},
    {hresult::kInvalidURL2, QRBErrorInvalidNetworkVariableName},
    {hresult::kInvalidURL3, QRBErrorInvalidNetworkVariableName},
    {hresult::kThreadNotStarted, QRBErrorThreadNotStarted},
    {hresult::kProcessManagerUnavailable, QRBErrorProcessManagerUnavailable},
    {hresult::kItemDoesNotExist, QRBErrorItemDoesNotExist},
    {hresult::kProcessShutDown, QRBErrorProcessShutDown},
    {hresult::kItemAccessDenied, QRBErrorAccessDenied},
    {hresult::kReadAccessDenied, QRBErrorReadAccessDenied},
    {hresult::kWriteAccessDenied, QRBErrorWriteAccessDenied},
    {hresult::kDisabledEventActivated, QRBErrorDisabledEventActivated},
    {hresult::kHostNameNotResolved, QRBErrorHostNameNotResolved},
    {hresult::kAddressNotResolved, QRBErrorAddressNotResolved},
    {hresult::kUnknownAttributeName, QRBErrorUnknownAttributeName},
    {hresult::kInvalidAttributeValue, QRBErrorInvalidAttributeValue},
    {hresult::kAttributeAccessFailed, QRBErrorAttributeAccessFailed},
    {hresult::kInvalidURL4, hresult::kInvalidURL8, QRBErrorInvalidNetworkVariableName},
    {hresult::kInvalidPath, QRBErrorInvalidPath},
};

}  // namespace

QRBError HResultToQRBError(HResult result) noexcept {
  // Leaves first because neither table is meant for successes: one that got past here would end as
  // QRBErrorUnexpected.
  if (Succeeded(result)) return QRBSuccess;
  for (const auto& failure : kStandardFailures)
    if (result == failure.result) return failure.code;
  // All are failures, so the order of their signed values is that of their bits.
  for (const auto& failure : kNetworkFailures)
    if (result >= failure.first && result <= failure.last) return failure.code;
  return QRBErrorUnexpected;
}

// Folds the states into three statuses. Closed and Aborted give the same status as Refused and
// Failed, so the caller can't tell from it why an item is disconnected.
QRBConnectionStatus ItemStateToStatus(uint32_t state) noexcept {
  switch (state) {
    case ItemState::Connected:
      return QRBStatusConnected;
    case ItemState::Refused:
    case ItemState::Closed:
    case ItemState::Failed:
    case ItemState::Aborted:
      return QRBStatusDisconnected;
    // Takes in any value not named above, so a state added later reads as connecting until it gets
    // a case.
    default:
      return QRBStatusConnecting;
  }
}

}  // namespace kq::client
