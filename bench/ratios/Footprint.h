#pragma once

#include <string>

// What a process holds of the machine, as Linux tells it in /proc. Elsewhere each gives 0, and a
// reset does nothing.
namespace kq::bench {

// "self", or a process id.
double ResidentBytes(const std::string& process);
// The most that it has held: since it started, or since the last reset.
double PeakResidentBytes(const std::string& process);
void ResetPeakResidentBytes(const std::string& process);
double ProcessorSeconds(const std::string& process);

}  // namespace kq::bench
