#include "client/Names.h"

#include <string_view>

#include "client/Errors.h"
#include "kq/vel/QuarnURL.h"
#include "kq/vel/StringBase.h"

// Names are examined as wide text, since in a double-byte code page a character may end in the byte
// of a backslash.
namespace kq::client {
namespace {

using vel::QuarnURL;
using vel::WideString;

constexpr std::u16string_view kMachinePrefix = uR"(\\)";
constexpr std::u16string_view kSystemProcess = uR"(\system\)";

bool IsReserved(const WideString& name) {
  return name == u"system" || name == u"yb" || name == u"gx";
}

}  // namespace

void ValidateProcessName(const char* name) {
  const WideString text(name);
  Require(QuarnURL::isValidProcessName(text) && !IsReserved(text), QRBErrorInvalidProcessName);
}

void ValidateVariableName(const char* name) {
  Require(QuarnURL::isValidName(WideString(name)), QRBErrorInvalidNetworkVariableName);
}

void ValidateFolderName(const char* name) {
  Require(QuarnURL::isValidName(WideString(name)), QRBErrorInvalidFolderName);
}

void ValidatePath(const char* path) {
  const WideString text(path);
  Require(!text.empty() && !IsReserved(text) && QuarnURL::isValidPath(text), QRBErrorInvalidPath);
}

bool ValidateURL(const char* url) {
  const WideString text(url);
  const uint32_t afterMachine = text.find(u'\\', kMachinePrefix.size());
  Require(text.view().starts_with(kMachinePrefix) && afterMachine != WideString::npos,
          QRBErrorInvalidNetworkVariableName);
  return text.substr(afterMachine, kSystemProcess.size()) == kSystemProcess;
}

}  // namespace kq::client
