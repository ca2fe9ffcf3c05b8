#include <algorithm>

#include "client/CallerMemory.h"
#include "client/ExportFrame.h"
#include "client/QuarnClient.h"
#include "hoskel.h"

using namespace kq::client;

const char* QRBGetErrorDescription(int32_t code) {
  if (Guarded(InitLibrary) != QRBSuccess)
    return "Could not get error description. Make sure the Hoskel library is correctly installed.";
  return ErrorMessage(code);
}

void QRBFinish() {
  if (!IsInCallback()) Guarded(FinishLibrary);
}

QRBError QRBFlushAllConnections(int32_t timeout) {
  return BlockingExport([&] { SessionClient()->flush(timeout); });
}

uint32_t QRBGetCallbackThreadId() { return IsInitialised() ? LastCallbackThread() : 0; }

void QRBFreeMemory(void* memory) {
  Guarded(InitLibrary);
  FreeCallerMemory()(memory);
}

QRBError QRBHandleToStrings(QRBStringList list, char** strings, uint64_t count) {
  if (!list || !strings || count == 0) return QRBErrorInvalidArgument;
  std::copy_n(list, count, strings);
  FreeCallerMemory()(list);
  return QRBSuccess;
}
