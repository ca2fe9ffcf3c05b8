#pragma once

#include <string>

#include "support/ChildProcess.h"

namespace kq::bench {

// A process that subscribes to a variable, says "ready", takes values 1 to COUNT in order, and says
// "done". Arguments: URL COUNT.
extern const test::ChildRole kSubscriberProcess;

// Values delivered a second when one writer sends `values` doubles to `url`, from 1 on, and each of
// `subscribers` processes takes them all.
double DeliveriesPerSecond(const std::string& url, int subscribers, uint64_t values);

}  // namespace kq::bench
