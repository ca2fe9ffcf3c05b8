#pragma once

#include <optional>
#include <string>

#include "kq/vel/QuarnURL.h"

// A path is a machine-relative URL. The one without components stands for the machine.
namespace kq::engine {

// From `process\folder\name`, or from an empty text. Nothing when it doesn't parse.
std::optional<vel::QuarnURL> ParsePath(vel::WideView text);

// What follows the machine in `\\machine\process\name`; empty for any other form.
vel::WideView BelowMachine(vel::WideView url);

// Bytes that are the same for two paths exactly when the configuration takes them for the same.
std::string KeyOf(const vel::QuarnURL& path);

}  // namespace kq::engine
