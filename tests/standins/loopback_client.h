#pragma once
// A plain TCP client on 127.0.0.1 for tests of programs that listen there.

#include <optional>
#include <string>
#include <string_view>

namespace velkarn::testing {

// A port of 127.0.0.1 that nothing listened on a moment ago; 0 when none was found.
int FreeLoopbackPort();

// Connects to 127.0.0.1:port, sends `request` and ends its side, and reads until the other side closes the
// connection; nullopt when no connection could be made.
std::optional<std::string> ExchangeWithLoopback(int port, std::string_view request);

}  // namespace velkarn::testing
