#pragma once

#include "interfaces/Unknown.h"

namespace kq {

// Offered by an object whose failures leave error information (platform/ErrorInformation.h).
class ISupportErrorInfo : public IUnknown {
 public:
  static constexpr vel::Guid kId{
      0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

  // kOk if the failures of that interface do, else kFalse.
  virtual HResult InterfaceSupportsErrorInfo(const vel::Guid& interfaceId) = 0;
};

}  // namespace kq
