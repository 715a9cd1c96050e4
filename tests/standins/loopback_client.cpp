#include "standins/loopback_client.h"

#include <winsock2.h>

namespace velkarn::testing {
namespace {

// Winsock stays started for the life of the test program.
bool StartWinsock() {
  // The static local is set up once, on the first call, and the result is cached; Winsock is never
  // cleaned up, so it stays started until the program exits.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

class Socket {
 public:
  // If Winsock failed to start, the handle stays INVALID_SOCKET, and both callers check for that
  // before using it.
  Socket() : socket_(StartWinsock() ? socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET) {}
  ~Socket() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET get() const { return socket_; }

 private:
  SOCKET socket_;
};

}  // namespace

int FreeLoopbackPort() {
  Socket probe;
  // Binding to port 0 makes the system pick a port, and getsockname reads which one it picked. The
  // socket closes on return, so the port is free again but could be taken before the caller uses
  // it.
  sockaddr_in address = Loopback(0);
  int size = sizeof address;
  if (probe.get() == INVALID_SOCKET ||
      bind(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(probe.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return 0;
  }
  return ntohs(address.sin_port);
}

std::optional<std::string> ExchangeWithLoopback(int port, std::string_view request) {
  Socket connection;
  const sockaddr_in address = Loopback(port);
  if (connection.get() == INVALID_SOCKET ||
      connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return std::nullopt;
  }
  // On Windows SO_RCVTIMEO is a DWORD in milliseconds. A timed-out recv returns an error and ends
  // the read loop, and whatever arrived so far is returned rather than nullopt.
  const DWORD timeoutMs = 10000;
  setsockopt(connection.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
             sizeof timeoutMs);
  while (!request.empty()) {
    const int sent = send(connection.get(), request.data(), static_cast<int>(request.size()), 0);
    // A failed send stops sending, but the reply is still read, so a partly sent request still
    // returns an answer.
    if (sent <= 0) break;
    request.remove_prefix(static_cast<std::size_t>(sent));
  }
  shutdown(connection.get(), SD_SEND);  // the request ends here
  std::string answer;
  char buffer[4096];
  int got;
  while ((got = recv(connection.get(), buffer, sizeof buffer, 0)) > 0) {
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer;
}

}  // namespace velkarn::testing
