#pragma once

#include "interfaces/Export.h"
#include "interfaces/Unknown.h"

// HXSOCK: the socket service, on which the real-time layer and the browser stand.

// Starts the service. A failure shows when NewQuarnRealTime is called. Ordinal 2 on Windows.
HOSKEL_EXPORT void StartQuarnSockets();

// Gives the writes that are still queued a short time to leave, ends every flush with kAborted,
// closes the connections and waits for the service's threads. Never call it from a notification.
// Ordinal 1 on Windows.
HOSKEL_EXPORT void StopQuarnSockets();

// A session for a browser, with one reference. It works whether the service is started or not.
HOSKEL_EXPORT bool NewQuarnSession(kq::IUnknown** session);
