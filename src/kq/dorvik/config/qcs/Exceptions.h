#pragma once

#include <cstdint>
#include <stdexcept>

#include "interfaces/Unknown.h"
#include "kq/dorvik/config/ConfigurationException.h"
#include "kq/vel/StringBase.h"
#include "kq/vel/exception/Exceptions.h"

namespace kq::dorvik::config::qcs {

// A failed call of the database, with the error information that it left. It never leaves this
// layer, whose callers see a QCSException.
class CqcsException : public std::runtime_error {
 public:
  CqcsException(const char* method, IUnknown* callee, const vel::Guid& interfaceId, HResult result);

  HResult hresult() const { return result_; }
  const vel::WideString& description() const { return description_; }
  const vel::Guid& guid() const { return guid_; }
  uint32_t helpContext() const { return helpContext_; }
  const vel::WideString& helpFile() const { return helpFile_; }
  const vel::WideString& source() const { return source_; }

 private:
  HResult result_;
  vel::WideString description_;
  vel::Guid guid_;
  uint32_t helpContext_ = 0;
  vel::WideString helpFile_;
  vel::WideString source_;
};

// The error code is the database's result.
class QCSException : public ConfigurationException {
 public:
  QCSException(const vel::AnsiString& message, HResult result);
  explicit QCSException(const CqcsException& failure);

  uint32_t errorCode() const noexcept override { return storedCode(); }
};

class QCSDorvikObjNotFound
    : public vel::FixedException<0x8ABC8001, "Not Found: qcs::Dorvik not in qcs database"> {};

class QCSDvkCfgInterfaceNotFound
    : public vel::FixedException<0x8ABC8003, "Not Found: FMK configuration interface for Dorvik."> {
};

// Throws QCSException, located at the caller, if `result` is a failure of `callee`'s `method`.
template <typename Interface>
void ThrowIfFailed(HResult result, Interface& callee, const char* method,
                   vel::ThrowSite site = vel::ThrowSite::here()) {
  if (Failed(result))
    throw WithLocation(QCSException(CqcsException(method, &callee, Interface::kId, result)), site);
}

}  // namespace kq::dorvik::config::qcs
