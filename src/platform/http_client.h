#pragma once
// One synchronous HTTP or HTTPS request through the system's HTTP client. Texts are GBK;
// the body and the response body are bytes. No function throws.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/http_timeouts.h"

namespace velkarn::platform {

struct HttpClientRequest {
  std::string userAgent;
  std::string proxy;     // as the platform takes it ("http=host:port", "SOCKS=…"); empty: direct
  std::string host;
  int port = 80;
  std::string method;    // "GET", "POST", …
  std::string path;      // with the query
  std::string headers;   // lines separated by CR LF
  bool sendsBody = false;  // false: the headers alone; true: `body` follows, even when empty
  std::string body;
  bool secure = false;             // TLS, with the server's certificate verified
  bool platformCookies = true;     // false: the client neither sends nor stores cookies
  bool followRedirects = true;
  HttpTimeouts timeouts;
  // The whole exchange ends by this long after the call; zero: no deadline. With one, the
  // call returns at the deadline even while the client still waits for the server.
  std::chrono::milliseconds deadline{0};
  // A body longer than this many bytes is dropped once its next byte arrives, and nothing
  // further is read; zero: no limit.
  std::size_t bodyLimit = 0;
};

struct HttpClientResponse {
  std::string body;         // as received; empty when sending failed
  std::string rawHeaders;   // status line and headers, CR LF separated; empty when
                            // missing or longer than 5000 bytes
  // The server ended the body itself: no read failed or waited past the timeouts, and
  // neither the deadline nor the body limit cut it off. Otherwise `body` holds what
  // arrived before the cut, or nothing once the limit was passed.
  bool whole = false;
};

// nullopt when the client, the connection or the request can't be opened.
std::optional<HttpClientResponse> SendHttpRequest(const HttpClientRequest& request);

}  // namespace velkarn::platform
