#pragma once
// Where a request goes: the host, port and path cut out of an absolute URL, which may
// come with or without "http://" or "https://".

#include <string>
#include <string_view>

namespace velkarn {

struct UrlParts {
  std::string host;  // lower-cased, without the port
  int port = 80;
  std::string path;  // from the first "/" after the host to the end, query included
};

// A request is secure when the URL begins with "https://", in any letter case.
bool IsSecureUrl(std::string_view url);

// The host is what follows the scheme up to the next "/", lower-cased and cut at its
// first colon. The port is the number after the last colon there, else 443 for an
// "https" URL and 80 otherwise. The path keeps its letters as passed; "/" when the URL
// has none after the host.
UrlParts SplitUrl(std::string_view url);

}  // namespace velkarn
