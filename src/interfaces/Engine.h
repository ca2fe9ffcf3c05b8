#pragma once

namespace kq {

// The variable engine's service, by whose instance mutex clients tell that it runs.
inline constexpr char16_t kEngineServiceName[] = u"KQDorvikService";

}  // namespace kq
