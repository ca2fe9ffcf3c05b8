#include "client/connections/BufferedEndPoint.h"

#include "client/Errors.h"

namespace kq::client {

void BufferedEndPoint::getOwnAttribute(QRBConnectionAttribute attribute, void* value) {
  Require(attribute == QRBAttributeBufferCapacity || attribute == QRBAttributeBufferCount,
          QRBErrorInvalidConnectionAttribute);
  BufferStatus status;
  ThrowIfFailed(item().getBufferStatus(buffer_, &status));
  *static_cast<uint32_t*>(value) =
      attribute == QRBAttributeBufferCapacity ? status.capacity : waitingValues(status.held);
}

void BufferedEndPoint::setOwnAttribute(QRBConnectionAttribute attribute, int32_t value) {
  Require(attribute == QRBAttributeBufferCapacity, QRBErrorInvalidConnectionAttribute);
  Require(value >= kMinBufferSize);
  const ItemRequest request{.mask = ItemRequest::BufferSize,
                            .bufferSize = static_cast<uint32_t>(value)};
  ThrowIfFailed(item().setRequest(&request));
}

}  // namespace kq::client
