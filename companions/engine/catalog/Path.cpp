#include "engine/catalog/Path.h"

#include <algorithm>

#include "kq/vel/osdep/CompareNoCase.h"

namespace kq::engine {

using vel::QuarnURL;

std::optional<QuarnURL> ParsePath(vel::WideView text) {
  if (text.empty()) return QuarnURL();
  try {
    QuarnURL path(uR"(\\.\)" + vel::WideString(text));
    if (path.empty() || std::ranges::any_of(path, &QuarnURL::Component::isParent))
      return std::nullopt;
    return path;
  } catch (const vel::Exception&) {
    return std::nullopt;
  }
}

vel::WideView BelowMachine(vel::WideView url) {
  constexpr std::u16string_view kPrefix = uR"(\\)";
  const size_t machineEnd = url.find(u'\\', kPrefix.size());
  if (!url.starts_with(kPrefix) || machineEnd == vel::WideView::npos) return {};
  return url.substr(machineEnd + 1);
}

std::string KeyOf(const QuarnURL& path) {
  std::string key;
  for (const QuarnURL::Component& component : path) {
    const std::string name = vel::osdep::NoCaseKey(component.name());
    key.append(std::to_string(name.size())).append(1, ':').append(name);
  }
  key.shrink_to_fit();
  return key;
}

}  // namespace kq::engine
