#include "platform/tcp_probe.h"

#include "platform/win32/win32_headers.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace velkarn::platform {
namespace {

// Winsock is started once for the whole program and left running.
bool WinsockStarted() {
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

class ScopedSocket {
 public:
  explicit ScopedSocket(SOCKET socket) : socket_(socket) {}
  ~ScopedSocket() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
  }
  ScopedSocket(const ScopedSocket&) = delete;
  ScopedSocket& operator=(const ScopedSocket&) = delete;
  SOCKET get() const { return socket_; }

 private:
  SOCKET socket_;
};

}  // namespace

bool AcceptsTcpOnLoopback(int port, int waitMs) {
  // Ports outside 1 to 65535, or a failed Winsock start, give false without touching the network.
  if (port < 1 || port > 65535 || !WinsockStarted()) return false;
  const ScopedSocket connection(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (connection.get() == INVALID_SOCKET) return false;
  u_long nonBlocking = 1;
  if (ioctlsocket(connection.get(), FIONBIO, &nonBlocking) != 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A connection can complete at once, without waiting.
  if (connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
  // A refused connection shows in the exception set, an accepted one in the write set.
  fd_set writable;
  fd_set failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(connection.get(), &writable);
  FD_SET(connection.get(), &failed);
  // Splits the milliseconds into seconds and microseconds: 1500 gives 1 s and 500 000 µs.
  timeval limit{waitMs / 1000, (waitMs % 1000) * 1000};
  // Zero means the time ran out and a negative value an error; Winsock ignores the first argument.
  if (select(0, nullptr, &writable, &failed, &limit) <= 0) return false;
  if (FD_ISSET(connection.get(), &failed)) return false;
  int error = 0;
  int size = sizeof error;
  // SO_ERROR confirms that the connection has no pending error.
  if (getsockopt(connection.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) return false;
  return error == 0 && FD_ISSET(connection.get(), &writable);
}

}  // namespace velkarn::platform
