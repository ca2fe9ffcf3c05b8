/*
 * Turns an error code into English text. A constant table pairs codes with messages, and one
 * lookup function searches it from the top. The codes that HResultToQRBError picks for failed
 * results get their words here, so a result and its message are linked only through the code.
 * Nothing is allocated or changed, so calls need no lock and no particular order.
 */
#include <algorithm>
#include <iterator>

#include "client/Errors.h"

namespace kq::client {
namespace {

// One row of the table. `text` points at a string literal, so a row owns nothing and needs no
// cleanup.
struct Message {
  QRBError code;
  const char* text;
};

// The order of rows is free as long as no code appears twice: the search stops at the first match,
// so a second row for the same code would never be read. A new code needs a row here, or its
// message is the one for invalid codes. Adjacent literals join into one string, so the text for
// QRBErrorServiceNotResolved needs the space that ends its first part.
constexpr Message kMessages[] = {
    {QRBErrorLibraryNotLoaded, "Could not load network variable DLL"},
    {QRBErrorLibraryVersion, "Version of network variable DLL is incorrect"},
    {QRBErrorMutexNotCreated, "Could not create a required mutex"},
    {QRBErrorUnexpected, "Unexpected error occurred"},
    {QRBErrorFeatureNotAvailable, "Required feature is not available"},
    {QRBErrorOutOfMemory, "Could not allocate memory"},
    {QRBErrorInvalidArgument, "Argument is invalid"},
    {QRBErrorAborted, "Operation was aborted"},
    {QRBErrorAccessDenied, "A general access denied error occurred"},
    {QRBErrorDataPending, "Data necessary to complete this operation is not yet available"},
    {QRBErrorInvalidPacket, "Packet is invalid"},
    {QRBErrorDuplicate, "Duplicate item or name already exists"},
    {QRBErrorNotAllowedHere, "Command not allowed in this particular context"},
    {QRBErrorItemNotFound, "Item not found"},
    {QRBErrorObjectGone, "Object is not valid or does not exist any more"},
    {QRBErrorInputAlreadyConnected, "Already has an input connection"},
    {QRBErrorNameNotResolved, "Name could not be resolved to a network address"},
    {QRBErrorDisconnected, "Socket has been disconnected by its peer"},
    {QRBErrorServiceNotResolved,
     "Service could not be resolved to a port address. Variable Engine or other required service "
     "may not be installed or running."},
    {QRBErrorConnectTimedOut, "Socket timed out while trying to connect to peer"},
    {QRBErrorSocketsNotStarted, "Quarn sockets failed to start up"},
    {QRBErrorWriterExists, "Writer already exists"},
    {QRBErrorNetwork, "Unspecified network error"},
    {QRBErrorCacheOverflow, "Cache overflow"},
    {QRBErrorNoMoreDataPoints, "There are no more data points to return from this query"},
    {QRBErrorIncorrectData, "Data retrieved from the network is incorrect"},
    {QRBErrorAlreadySubscribed, "User is already subscribed"},
    {QRBErrorBufferFull, "Buffer is full"},
    {QRBErrorReadOnlyItem, "Cannot write to read-only item"},
    {QRBErrorInvalidNetworkVariableName, "Network variable name is invalid"},
    {QRBErrorInvalidMachineName, "Machine name is invalid"},
    {QRBErrorInvalidProcessName, "Process name is invalid"},
    {QRBErrorInvalidVariableName, "Variable name is invalid"},
    {QRBErrorProcessManagerUnavailable, "Process manager server is not available"},
    {QRBErrorThreadNotStarted, "Thread initialization failed"},
    {QRBErrorItemDoesNotExist, "Item does not exist"},
    {QRBErrorProcessShutDown, "Process server has shut down"},
    {QRBErrorReadAccessDenied, "Read access was requested and denied"},
    {QRBErrorWriteAccessDenied, "Write access was requested and denied"},
    {QRBErrorDisabledEventActivated, "Disabled event or alarm was activated"},
    {QRBErrorHostNameNotResolved, "Could not resolve host name"},
    {QRBErrorAddressNotResolved, "Could not resolve IP address from gethostbyname"},
    {QRBErrorUnknownAttributeName, "Could not recognize the attribute name"},
    {QRBErrorInvalidAttributeValue, "Attribute value is invalid"},
    {QRBErrorAttributeAccessFailed, "Failed to get or set attribute"},
    {QRBErrorInvalidDataType, "Data type is invalid"},
    {QRBErrorInvalidHandle, "Handle is invalid"},
    {QRBErrorInvalidDataHandle, "Data handle is invalid"},
    {QRBErrorInvalidBrowserHandle, "Browser handle is invalid"},
    {QRBErrorInvalidDimensionCount, "Number of dimensions is invalid"},
    {QRBErrorNotAnArray, "Data is not an array"},
    {QRBErrorInvalidArraySize, "Array size is invalid"},
    {QRBErrorDataAttributeNotAvailable, "Data attribute is not available"},
    {QRBErrorInvalidConnectionAttribute, "Connection attribute is invalid"},
    {QRBErrorTimedOut, "Could not complete operation in specified time"},
    {QRBErrorDataEmpty, "Data is empty"},
    {QRBErrorNotOnRealTimeSystems, "Not supported on real-time systems"},
    {QRBErrorInCallback, "Not supported when thread is in a network variable callback function"},
    {QRBErrorMachineNotRegistered, "Could not register machine"},
    {QRBErrorDnsLookupFailed, "DNS lookup failed for the server"},
    {QRBErrorServerUnreachable, "The server is not reachable"},
    {QRBErrorServiceLookupFailed, "Service lookup failed for the server"},
    {QRBErrorProcessNotFound, "The network variable process was not found or is not responding"},
    {QRBErrorURLNotResolved, "URL could not be resolved for this network variable"},
    {QRBErrorSubscriptionFailed, "The subscription to this network variable failed"},
    {QRBErrorNotAScalar, "Data is not a scalar"},
    {QRBErrorNotAStruct, "Data is not a struct"},
    {QRBErrorInvalidPath, "Path is invalid"},
    {QRBErrorInvalidFolderName, "Folder name is invalid"},
};

}  // namespace

// Takes a plain integer instead of a QRBError, so a number that matches no enumerator still gets
// an answer, and the result is never null. The pointer refers to static storage: it stays valid
// after the call and must not be freed. For example, kTimedOut maps to QRBErrorTimedOut and reads
// "Could not complete operation in specified time", while kConnectTimedOut has a code and a text
// of its own.
const char* ErrorMessage(int32_t code) noexcept {
  // Zero and positive values leave before the search, so a row with such a code could not be
  // reached.
  if (code >= 0) return "";
  // The projection compares `code` with the code of each row and yields a pointer to the whole
  // row, or to the end of the array when none matches.
  const auto* const found = std::ranges::find(kMessages, code, &Message::code);
  return found != std::end(kMessages) ? found->text : "Invalid Hoskel library error code";
}

}  // namespace kq::client
