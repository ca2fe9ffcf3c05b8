#pragma once

#include <optional>
#include <string>

namespace kq::platform {

// The value of one of this process's environment variables, in the ANSI code page.
std::optional<std::string> EnvironmentValue(const char* name);

// The folder that holds all of this machine's state, where the system doesn't keep it itself.
std::optional<std::string> MachineStateFolder();

// Null removes the variable. No other thread may use the environment meanwhile.
bool SetEnvironmentValue(const char* name, const char* value) noexcept;

}  // namespace kq::platform
