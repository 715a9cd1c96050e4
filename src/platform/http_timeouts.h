#pragma once
// How long an HTTP request through the system's client may wait for the other side, so
// that a server that never answers, or stops answering, ends the request instead of
// holding it for ever.

#include <chrono>

namespace velkarn::platform {

struct HttpTimeouts {
  std::chrono::milliseconds connect{30000};
  // Sending the request, and each wait for the next bytes of the answer: no byte for this
  // long ends the request. A server that keeps sending, however slowly, is not ended by it.
  std::chrono::milliseconds silence{30000};
};

}  // namespace velkarn::platform
