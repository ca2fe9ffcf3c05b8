#include "kq/dorvik/config/qcs/Exceptions.h"

#include <bit>
#include <charconv>
#include <iterator>

#include "interfaces/SupportErrorInfo.h"
#include "platform/ErrorInformation.h"

namespace kq::dorvik::config::qcs {
namespace {

vel::AnsiString Hexadecimal(HResult result) {
  char digits[2 * sizeof result];
  char* end = std::to_chars(digits, std::end(digits), static_cast<uint32_t>(result), 16).ptr;
  return "0x" + vel::AnsiString(digits, end);
}

vel::AnsiString Describe(const CqcsException& failure) {
  vel::AnsiString text = "A CqcsException was encountered (" + Hexadecimal(failure.hresult()) +
                         "): What:" + failure.what();
  if (!failure.source().empty()) text += " Source:" + vel::AnsiString(failure.source());
  if (!failure.description().empty())
    text += " Description:" + vel::AnsiString(failure.description());
  return text;
}

// What the thread holds may be left over from another failure, unless the callee vouches for it.
bool SupportsErrorInformation(IUnknown* callee, const vel::Guid& interfaceId) {
  ComPtr<ISupportErrorInfo> support;
  if (callee) Query(*callee, support);
  if (!support) return false;
  const HResult answer = support->InterfaceSupportsErrorInfo(interfaceId);
  return Succeeded(answer) && answer != hresult::kFalse;
}

}  // namespace

CqcsException::CqcsException(const char* method, IUnknown* callee, const vel::Guid& interfaceId,
                             HResult result)
    : std::runtime_error(method), result_(result) {
  if (!SupportsErrorInformation(callee, interfaceId)) return;
  const auto information = platform::TakeErrorInformation();
  if (!information) return;
  description_ = information->description;
  guid_ = std::bit_cast<vel::Guid>(information->interfaceId);
  helpContext_ = information->helpContext;
  helpFile_ = information->helpFile;
  source_ = information->source;
}

QCSException::QCSException(const vel::AnsiString& message, HResult result)
    : ConfigurationException(message + ": " + Hexadecimal(result), result) {}

QCSException::QCSException(const CqcsException& failure)
    : ConfigurationException(Describe(failure), failure.hresult()) {}

}  // namespace kq::dorvik::config::qcs
