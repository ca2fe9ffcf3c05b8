#include "platform/ErrorInformation.h"

#include <bit>
#include <memory>

#include <windows.h>

// This one needs the types of <windows.h>.
#include <ole2.h>

#include "platform/windows/Wide.h"

namespace kq::platform {
namespace {

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};

template <class Interface>
using Owned = std::unique_ptr<Interface, Releaser>;

// The setters copy their text, though they don't declare it constant.
LPOLESTR AsArgument(const std::u16string& text) {
  return const_cast<LPOLESTR>(AsWide(text.c_str()));
}

bool ReadField(IErrorInfo& error, HRESULT (IErrorInfo::*getter)(BSTR*), std::u16string& result) {
  BSTR text = nullptr;
  if (FAILED((error.*getter)(&text))) return false;
  const std::unique_ptr<OLECHAR, decltype(&SysFreeString)> owned(text, SysFreeString);
  if (text) result = AsUtf16(text);
  return true;
}

}  // namespace

void SetErrorInformation(const ErrorInformation& information) noexcept {
  ClearErrorInformation();
  ICreateErrorInfo* created = nullptr;
  if (FAILED(CreateErrorInfo(&created))) return;
  const Owned<ICreateErrorInfo> writer(created);
  writer->SetDescription(AsArgument(information.description));
  writer->SetSource(AsArgument(information.source));
  writer->SetGUID(std::bit_cast<GUID>(information.interfaceId));
  writer->SetHelpContext(information.helpContext);
  writer->SetHelpFile(AsArgument(information.helpFile));

  void* found = nullptr;
  if (FAILED(writer->QueryInterface(IID_IErrorInfo, &found))) return;
  const Owned<IErrorInfo> error(static_cast<IErrorInfo*>(found));
  SetErrorInfo(0, error.get());
}

void ClearErrorInformation() noexcept { SetErrorInfo(0, nullptr); }

std::optional<ErrorInformation> TakeErrorInformation() {
  IErrorInfo* taken = nullptr;
  if (GetErrorInfo(0, &taken) != S_OK || !taken) return std::nullopt;
  const Owned<IErrorInfo> error(taken);

  ErrorInformation full;
  GUID id{};
  DWORD helpContext = 0;
  const bool complete = ReadField(*error, &IErrorInfo::GetDescription, full.description) &&
                        SUCCEEDED(error->GetGUID(&id)) &&
                        SUCCEEDED(error->GetHelpContext(&helpContext)) &&
                        ReadField(*error, &IErrorInfo::GetHelpFile, full.helpFile) &&
                        ReadField(*error, &IErrorInfo::GetSource, full.source);

  ErrorInformation information = complete ? std::move(full) : ErrorInformation();
  information.interfaceId = std::bit_cast<decltype(information.interfaceId)>(id);
  information.helpContext = helpContext;
  return information;
}

}  // namespace kq::platform
