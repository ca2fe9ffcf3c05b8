#pragma once

#include <string>

// What a process holds of the machine, as Linux tells it in /proc. Elsewhere each gives 0.
namespace kq::bench {

// "self", or a process id.
double ResidentBytes(const std::string& process);
double ProcessorSeconds(const std::string& process);

}  // namespace kq::bench
