#pragma once

#include <cstdint>
#include <memory>

#include "interfaces/Unknown.h"

// The library's life cycle, and what lives from a start to the next finish. Nothing is destroyed
// when the process exits, since callbacks may still be running then.
namespace kq::client {

class QuarnClient;
class QuarnEndPoint;

// Starts the library unless it is started; a failure is QRBErrorUnexpected. The library counts as
// started until a finish is over, so this never makes a callback wait for the finish that is
// waiting for the callback.
void InitLibrary();

// Not for a callback's thread.
void FinishLibrary();

bool IsInitialised() noexcept;
bool IsFinishing() noexcept;

// QRBErrorAborted when a finish has overtaken the caller.
ComPtr<QuarnClient> SessionClient();

// A connection's place among those that a finish closes.
struct Registration {
  uint64_t serial = 0;
  ComPtr<QuarnClient> client;
};

// Fills in `registration` before a finish can see the connection. QRBErrorAborted when one has
// overtaken the caller.
void RegisterConnection(std::shared_ptr<QuarnEndPoint> connection, Registration& registration);
// The caller holds a reference of its own to the connection.
void UnregisterConnection(const Registration& registration) noexcept;

}  // namespace kq::client
