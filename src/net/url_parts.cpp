#include "net/url_parts.h"

#include "util/gbk_text.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

constexpr std::string_view kPlainScheme = "http://";
constexpr std::string_view kSecureScheme = "https://";

// The text between the scheme and the next "/", port included, lower-cased.
std::string HostAndPort(std::string_view url) {
  std::string lowered = FoldAsciiCase(url);
  if (lowered.empty() || lowered.back() != '/') lowered += '/';
  const bool secure = lowered.starts_with(kSecureScheme);
  if (!secure && FindGbk(lowered, kPlainScheme, 0, false) == std::string::npos) {
    lowered.insert(0, kPlainScheme);
  }
  const std::string_view scheme = secure ? kSecureScheme : kPlainScheme;
  const std::size_t start = FindGbk(lowered, scheme, 0, false) + scheme.size();
  const std::size_t end = FindGbk(lowered, "/", start, false);
  return lowered.substr(start, end - start);
}

}  // namespace

bool IsSecureUrl(std::string_view url) {
  return EqualsIgnoringAsciiCase(url.substr(0, kSecureScheme.size()), kSecureScheme);
}

UrlParts SplitUrl(std::string_view url) {
  UrlParts parts;
  const std::string hostAndPort = HostAndPort(url);
  parts.host = hostAndPort.substr(0, FindGbk(hostAndPort, ":", 0, false));

  const std::size_t lastColon = FindLastAsciiChar(hostAndPort, ':');
  if (lastColon != std::string::npos) {
    parts.port = TextToNumber(std::string_view(hostAndPort).substr(lastColon + 1));
  } else {
    parts.port = FoldAsciiCase(url.substr(0, 5)) == "https" ? 443 : 80;
  }

  // The host is looked for after a leading scheme, so that a host such as "h" or "tp" is
  // not found inside the scheme itself.
  std::size_t from = 0;
  if (IsSecureUrl(url)) {
    from = kSecureScheme.size();
  } else if (EqualsIgnoringAsciiCase(url.substr(0, kPlainScheme.size()), kPlainScheme)) {
    from = kPlainScheme.size();
  }
  const std::size_t hostAt = FindGbk(url, parts.host, from, true);
  const std::size_t slash =
      hostAt == std::string::npos ? std::string::npos : FindGbk(url, "/", hostAt, false);
  parts.path = slash == std::string::npos ? std::string("/") : std::string(url.substr(slash));
  return parts;
}

}  // namespace velkarn
