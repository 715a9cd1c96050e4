#pragma once
// A download as the package downloader makes it: one GET of an address with the request
// headers the caller gives, read in chunks. Texts are GBK; the address is sent as it is.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/http_timeouts.h"

namespace velkarn::platform {

struct HttpDownloadArgs {
  std::string address;
  std::string agent;
  std::string headers;  // request header lines separated by CR LF
  // Use the system's preconfigured settings with automatic proxy detection (for a
  // connection through a proxy), or without it.
  bool detectProxy = false;
  HttpTimeouts timeouts;
};

class HttpDownload {
 public:
  virtual ~HttpDownload() = default;
  // The announced Content-Length; 0 when the response has none.
  virtual std::int64_t ContentLength() const = 0;
  // The response's status code (200, 404, …); 0 when it can't be read.
  virtual int StatusCode() const = 0;
  // Reads the next bytes into `buffer`: how many (0 at the end), or nullopt when the read
  // failed or no byte came within the silence timeout (LastSystemError tells why). Gives
  // what has arrived without waiting for the buffer to fill.
  virtual std::optional<std::size_t> Read(std::span<char> buffer) = 0;
};

// True when the system says the machine reaches the network through a proxy.
bool ConnectedThroughProxy();

// Sends the request, reloading past every cache and writing none. nullptr when no internet
// handle could be opened or no response came within the timeouts. An error page's body
// reads like any other; StatusCode tells it apart.
std::unique_ptr<HttpDownload> StartHttpDownload(const HttpDownloadArgs& args);

// Milliseconds since the system started.
std::uint64_t SystemUptimeMs();

}  // namespace velkarn::platform
