/*
 * Turns the library's result codes into what a test can use: a failed call checked by Must becomes
 * an exception, while the readers of a value give an empty optional when their call doesn't return
 * QRBSuccess. Number and the attribute readers go through Must, so they succeed or throw.
 */
#include "system/Handles.h"

#include <stdexcept>
#include <string>

namespace kq::test {
namespace {

uint32_t AttributeOf(const Connection& connection, QRBConnectionAttribute attribute) {
  uint32_t value = 0;
  Must(QRBGetConnectionAttribute(connection.get(), attribute, &value));
  return value;
}

}  // namespace

void Must(QRBError result) {
  // Negative codes alone throw. A positive one passes here, though NumberOf, QualityOf and TimeOf
  // take anything but QRBSuccess as nothing.
  if (result < 0)
    throw std::runtime_error(std::to_string(result) + ": " + QRBGetErrorDescription(result));
}

Data Number(double value) {
  return Make<Data>(
      [&](QRBData* out) { return QRBCreateScalarDataValue(out, QRBTypeDouble, value); });
}

std::optional<double> NumberOf(QRBData data) {
  double value = 0;
  if (QRBGetScalarDataValue(data, QRBTypeDouble, &value) != QRBSuccess) return std::nullopt;
  return value;
}

std::optional<QRBQuality> QualityOf(QRBData data) {
  QRBQuality quality = 0;
  if (QRBGetDataQuality(data, &quality) != QRBSuccess) return std::nullopt;
  return quality;
}

std::optional<uint64_t> TimeOf(QRBData data) {
  uint64_t time = 0;
  if (QRBGetDataUTCTimestamp(data, &time) != QRBSuccess) return std::nullopt;
  return time;
}

QRBConnectionStatus StatusOf(const Connection& connection) {
  return AttributeOf(connection, QRBAttributeStatus);
}

uint32_t BufferCountOf(const Connection& connection) {
  return AttributeOf(connection, QRBAttributeBufferCount);
}

}  // namespace kq::test
