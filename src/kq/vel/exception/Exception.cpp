#include "kq/vel/exception/Exception.h"

#include <new>

#include "kq/vel/exception/Exceptions.h"

namespace kq::vel {

uint32_t exception::GetErrorCode(const std::exception& error) noexcept {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->errorCode();
  return dynamic_cast<const std::bad_alloc*>(&error) ? kOutOfMemoryCode : kUnexpectedErrorCode;
}

void exception::ThrowOutOfRange(ThrowSite site) { throw WithLocation(OutOfRange(), site); }

}  // namespace kq::vel
