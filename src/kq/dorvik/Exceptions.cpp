#include "kq/dorvik/Exceptions.h"

namespace kq::dorvik {
namespace {

vel::AnsiString Detail(const vel::Vector<vel::WideString>& path, const vel::WideString& message) {
  vel::WideString detail;
  for (const vel::WideString& key : path) {
    if (&key != path.begin()) detail += u'.';
    detail += key;
  }
  return vel::AnsiString(detail + u":  " + message);
}

}  // namespace

BadAttribute::BadAttribute(const vel::Vector<vel::WideString>& path, const vel::WideString& message)
    : DetailedException(Detail(path, message)), path_(path), message_(message) {}

}  // namespace kq::dorvik
