#pragma once

#include <optional>

#include "kq/vel/exception/Exception.h"
#include "kq/vel/osdep/RegKey.h"

namespace kq::vel::osdep {

// A text in the registry, with the arguments of RegKey; nothing when it can't be read.
inline std::optional<WideString> ReadMachineSetting(const char16_t* key, const char16_t* name,
                                                    RegKey::Root root = RegKey::LocalMachine,
                                                    const char16_t* prefix = nullptr) {
  try {
    return RegKey(root, key, true, false, prefix).getString(name);
  } catch (const Exception&) {
    return {};
  }
}

}  // namespace kq::vel::osdep
