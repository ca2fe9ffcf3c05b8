/*
 * Checks what arrives, notes a fault in the Tally passed as the context, and counts the arrival.
 */
#include "Tally.h"

#include "Workload.h"

namespace kq::bench {

void TakeDouble(QRBConnection, QRBData data, void* context) {
  auto& tally = *static_cast<Tally*>(context);
  double value = 0;
  const bool isDouble = QRBGetScalarDataValue(data, QRBTypeDouble, &value) == QRBSuccess;
  // Comes before the early return, so that a skipped value is disposed of too.
  QRBDisposeData(data);
  // The variable's value before the stream, if it had one.
  if (!isDouble || value < 1) return;
  if (value != tally.last + 1) tally.broken = true;
  // Follows the value even after a gap, so of 1, 2, 4, 5 only the 4 is out of order.
  tally.last = value;
  tally.arrivals.add(1);
}

void TakeArray(QRBConnection, QRBData data, void* context) {
  auto& tally = *static_cast<Tally*>(context);
  uint64_t size = 0;
  const bool isWhole =
      QRBGetArrayDataDimensions(data, 1, &size) == QRBSuccess && size == kArrayElements;
  QRBDisposeData(data);
  if (!isWhole) tally.broken = true;
  tally.arrivals.add(1);
}

}  // namespace kq::bench
