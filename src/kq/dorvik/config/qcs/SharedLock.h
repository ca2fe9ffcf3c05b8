#pragma once

#include <cstdint>

#include "interfaces/Qcs.h"

namespace kq::dorvik::config::qcs {

class Configuration;

inline constexpr int32_t kTransactionTimeoutMs = 10000;

// Holds the transaction gate, which keeps out other threads and processes. A thread may nest
// locks; when its outermost ends, the changes that it hasn't committed are discarded.
class SharedLock {
 public:
  // Throws Timeout, or QCSException when the database refuses to answer.
  explicit SharedLock(const Configuration& configuration,
                      int32_t timeoutMs = kTransactionTimeoutMs);
  SharedLock(IqcsSynchronizedConfiguration& gate, int32_t timeoutMs);
  ~SharedLock();
  SharedLock(const SharedLock&) = delete;
  SharedLock& operator=(const SharedLock&) = delete;

 private:
  IqcsSynchronizedConfiguration& gate_;
};

}  // namespace kq::dorvik::config::qcs
