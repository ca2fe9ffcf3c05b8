/*
 * Turns the exception being handled into a result code and, where it has a description, leaves
 * that as the thread's error information.
 */
#include "database/Errors.h"

#include <bit>
#include <new>

#include "kq/vel/osdep/CodePage.h"
#include "platform/ErrorInformation.h"

namespace kq::database {
namespace {

void Describe(const std::exception& error, const vel::Guid& interfaceId) noexcept {
  try {
    platform::ErrorInformation information;
    information.description = vel::osdep::AnsiToWide(error.what());
    information.source = u"qcs";
    information.interfaceId = std::bit_cast<decltype(information.interfaceId)>(interfaceId);
    platform::SetErrorInformation(information);
  } catch (const std::exception&) {
    // The result has to speak for itself.
  }
}

}  // namespace

HResult ReportCurrentException(const vel::Guid& interfaceId) noexcept {
  // Comes first, so that a failure without a description doesn't show the text of an earlier one.
  platform::ClearErrorInformation();
  try {
    // Needs an exception in hand: outside a handler, a bare throw ends the program. Error has to
    // be caught before its base std::exception, or its own result would be lost to kFail.
    throw;
  } catch (const Error& error) {
    Describe(error, interfaceId);
    return error.result();
  } catch (const std::bad_alloc&) {
    return hresult::kOutOfMemory;
  } catch (const std::exception& error) {
    Describe(error, interfaceId);
    return hresult::kFail;
  } catch (...) {
    return hresult::kUnexpected;
  }
}

}  // namespace kq::database
