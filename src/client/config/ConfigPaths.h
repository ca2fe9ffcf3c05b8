#pragma once

#include "kq/vel/QuarnURL.h"
#include "kq/vel/TextView.h"

// Machine-relative paths from what callers give. A name is always one component, as it stands.
namespace kq::client {

// Accepts process\folder and \\.\process\folder; anything else is QRBErrorInvalidArgument.
vel::QuarnURL ParseConfigPath(const char* text);

// The path of an item in `path`, or with an empty name that of `path` itself.
vel::QuarnURL MakeConfigPath(const char* path, vel::WideView name);

vel::QuarnURL ChildPath(vel::QuarnURL parent, vel::WideView name);
vel::QuarnURL ProcessPath(vel::WideView name);

}  // namespace kq::client
