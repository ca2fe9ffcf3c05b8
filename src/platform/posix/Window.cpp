#include "platform/Window.h"

namespace kq::platform {

// No handle names a window here.
void SendTextMessage(WindowHandle /*window*/, TextMessage /*message*/, const char* /*text*/) {}

}  // namespace kq::platform
