#pragma once

#include <string>

#include "support/ChildProcess.h"

namespace kq::bench {

// A process that subscribes to a variable, says "ready", takes values 1 to COUNT in order, saying
// how far it has come on the way, and says "done". Arguments: URL COUNT.
extern const test::ChildRole kSubscriberProcess;

// Values delivered a second when one writer sends `values` doubles to `url`, from 1 on, and each of
// `subscribers` processes takes them all. The writer keeps at most a window of values ahead of the
// slowest.
double DeliveriesPerSecond(const std::string& url, int subscribers, uint64_t values);

}  // namespace kq::bench
