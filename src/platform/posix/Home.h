#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kq::platform {

// The folder with all of this machine's state: HOSKEL_HOME, else $XDG_DATA_HOME/hoskel, else
// ~/.local/share/hoskel. An absolute native path without ".", ".." or a final slash, read afresh
// on each call. The folder need not exist.
std::string Home();

// The folder `name` below Home(), or Home() itself, created with its parents when it is missing.
// Nothing when it can't be, with the reason as the thread's last error: what would fail in it next
// would tell only that a file or path is missing.
std::optional<std::string> MakeHomeFolder(std::string_view name = {});

}  // namespace kq::platform
