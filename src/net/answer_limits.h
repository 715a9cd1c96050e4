#pragma once
// What a small answer (a page or a short document read whole into memory) may cost: its
// size, and how long the exchange may take. An answer beyond them counts as no answer.

#include <chrono>
#include <cstddef>

#include "platform/http_timeouts.h"

namespace velkarn {

struct AnswerLimits {
  std::size_t maxBytes = 0;  // a longer body is refused; zero: no limit
  std::chrono::milliseconds deadline{60000};  // for the whole exchange
  platform::HttpTimeouts timeouts;
};

}  // namespace velkarn
