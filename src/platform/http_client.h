#pragma once
// One synchronous HTTP or HTTPS request through the system's HTTP client. Texts are GBK;
// the body and the response body are bytes. No function throws.

#include <optional>
#include <string>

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
};

struct HttpClientResponse {
  std::string body;         // as received; empty when sending or reading failed
  std::string rawHeaders;   // status line and headers, CR LF separated; empty when
                            // missing or longer than 5000 bytes
};

// nullopt when the client, the connection or the request can't be opened.
std::optional<HttpClientResponse> SendHttpRequest(const HttpClientRequest& request);

}  // namespace velkarn::platform
