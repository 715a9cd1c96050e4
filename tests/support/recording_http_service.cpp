/*
 * Runs a loopback HTTP listener on a port the system picks and serves one connection at a time on
 * its own thread. Serve reads each request whole with ReadRequest, stores it in requests_ under
 * the mutex, and wakes WaitFor through arrived_. It then answers with a status picked by the
 * request's position in statuses_ and closes the connection. The destructor closes the listener,
 * which makes accept fail and ends Serve, so the thread can be joined.
 */
#include "support/recording_http_service.h"

#include <winsock2.h>

#include <chrono>
#include <cstdlib>

namespace velkarn::testing {
namespace {

// One request read whole: the head up to the blank line, then Content-Length bytes.
bool ReadRequest(SOCKET connection, ReceivedRequest& request) {
  std::string data;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  std::size_t length = 0;
  for (;;) {
    // The head is parsed only once, the first time the blank line appears; later reads just wait
    // for the body to fill.
    if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
      const std::string head = data.substr(0, headEnd);
      std::size_t at = 0;
      // The search starts after the request line, so every header is checked from the start of its
      // own line; the match ignores case, and a later Content-Length overrides an earlier one.
      while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (_strnicmp(head.c_str() + at, "content-length:", 15) == 0) length = std::strtoul(head.c_str() + at + 15, nullptr, 10);
      }
    }
    // Example: the head ends at offset 100 and Content-Length is 5, so the loop stops once 109
    // bytes are held.
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) break;
    const int got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t lineEnd = data.find("\r\n");
  request.requestLine = data.substr(0, lineEnd);
  request.headers = data.substr(lineEnd + 2, headEnd - lineEnd - 2);
  request.body = data.substr(headEnd + 4, length);
  return true;
}

}  // namespace

RecordingHttpService::RecordingHttpService(std::vector<int> statuses) : statuses_(std::move(statuses)) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener, 8);
  int size = sizeof address;
  // Binding to port 0 lets the system choose a free port, and getsockname reads it back for Url.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  listener_ = listener;
  server_ = std::thread([this] { Serve(); });
}

RecordingHttpService::~RecordingHttpService() {
  closesocket(static_cast<SOCKET>(listener_));
  server_.join();
  WSACleanup();
}

std::string RecordingHttpService::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> RecordingHttpService::WaitFor(std::size_t count, int milliseconds) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return requests_.size() >= count; });
  return requests_;
}

void RecordingHttpService::Serve() {
  for (;;) {
    const SOCKET connection = accept(static_cast<SOCKET>(listener_), nullptr, nullptr);
    if (connection == INVALID_SOCKET) return;  // closed: the test is over
    ReceivedRequest request;
    if (ReadRequest(connection, request)) {
      int status = 200;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        // Example: with statuses {500, 200}, the first request gets 500 and every later one gets
        // 200, because the index stops at the list's last element.
        status = statuses_.empty() ? 200 : statuses_[std::min(requests_.size(), statuses_.size()) - 1];
      }
      arrived_.notify_all();
      const std::string answer = "HTTP/1.1 " + std::to_string(status) + " Answer\r\nContent-Length: 2\r\n"
                                 "Connection: close\r\n\r\nok";
      send(connection, answer.data(), static_cast<int>(answer.size()), 0);
    }
    shutdown(connection, SD_SEND);
    closesocket(connection);
  }
}

}  // namespace velkarn::testing
