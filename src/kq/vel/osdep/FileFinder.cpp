#include "kq/vel/osdep/FileFinder.h"

#include "platform/Files.h"

namespace kq::vel::osdep {

Vector<WideString> FileFinder::list(const WideString& pattern) const {
  // What ends the drive and the directory: the last separator, or else the drive's colon.
  uint32_t last = pattern.findLastOf(u"\\/");
  if (last == WideString::npos && pattern.find(u':') == 1) last = 1;
  const WideString directory = pattern.substr(0, last == WideString::npos ? 0 : last + 1);

  Vector<WideString> paths;
  for (const std::u16string& name : platform::FindFiles(pattern.c_str())) {
    paths.push_back(directory + name.c_str());
  }
  return paths;
}

}  // namespace kq::vel::osdep
