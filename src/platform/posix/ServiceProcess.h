#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

#include "platform/Services.h"

// What the manager's functions and a service's process promise each other. The process inherits its
// status file, open and locked, so it runs exactly as long as that lock is held.
namespace kq::platform {

// The contents of a status file.
struct ServiceRecord {
  pid_t process = 0;     // Written by whoever starts the process.
  ServiceStatus status;  // Then written by the process.
};

inline constexpr off_t kRunningByte = 0;
inline constexpr int kStatusDescriptor = 3;

// Holds the argv of the service's main function, each element escaped and ended by a line feed.
inline constexpr const char* kServiceArgumentsVariable = "HOSKEL_SERVICE_ARGUMENTS";

template <class Record>
std::string_view BytesOf(const Record& record) {
  return {reinterpret_cast<const char*>(&record), sizeof record};
}

}  // namespace kq::platform
