#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "hoskel.h"

namespace kq::test {

// All that the API tells of a value:
//   Int8 -5          String "a"          Empty          error -6354
//   Int32[2][1] {1, 2}                   Struct {Bool 1, Double 0.5}
//   Waveform Double {1, 2} at 5+0 by 0.5 with (Int8 1)          Waveforms {Double {} at ..., ...}
// Each attribute follows as ` @name=(value)`, but for the mark that every waveform carries.
std::string DataText(QRBData data);

// The pieces of that text.
std::string TypeText(QRBDataType type);
std::string ElementText(QRBDataType type, const void* elements, size_t index = 0);
std::string ElementsText(QRBDataType type, const void* elements, size_t count);
std::string TimingText(const QRBAbsTime& t0, double dt);
std::string ListText(std::span<const std::string> items);

size_t ElementSize(QRBDataType type);

}  // namespace kq::test
