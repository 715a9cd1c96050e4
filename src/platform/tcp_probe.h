#pragma once
// Whether a program accepts TCP connections on the loopback address. No function throws.

namespace velkarn::platform {

// Whether a TCP connection to 127.0.0.1 at `port` is accepted within `waitMs`
// milliseconds; the connection is closed at once. False for a port outside 1-65535.
bool AcceptsTcpOnLoopback(int port, int waitMs);

}  // namespace velkarn::platform
