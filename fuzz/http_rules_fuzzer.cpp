// Feeds arbitrary bytes to the rules that build a request's headers and carry its
// cookies. The input is cut at its first zero byte into headers and a URL (or, for the
// cookies, the sent and the received text). Besides not crashing, the rules keep their
// shapes: capitalising and completing twice changes nothing more, a path starts with
// "/", merged cookies hold no deleted and no repeated item.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "net/cookie_rules.h"
#include "net/request_headers.h"
#include "net/url_parts.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckHeaderRules(std::string_view headers, std::string_view url, int method) {
  const std::string capitalised = velkarn::CapitaliseHeaderNames(headers);
  Require(velkarn::CapitaliseHeaderNames(capitalised) == capitalised);
  Require(capitalised.size() <= headers.size());

  const std::string completed = velkarn::CompleteRequestHeaders(capitalised, url, method);
  Require(velkarn::CompleteRequestHeaders(completed, url, method) == completed);
  Require(completed.starts_with(capitalised));

  velkarn::UserAgentFor(completed);
  Require(velkarn::AppendCookieLine(completed, url).starts_with(completed));

  const velkarn::UrlParts parts = velkarn::SplitUrl(url);
  Require(!parts.path.empty() && parts.path.front() == '/');
}

void CheckCookieRules(std::string_view sent, std::string_view received) {
  const std::string collected = velkarn::CollectReceivedCookies(received);
  Require(collected.find("\r\n") == std::string::npos);

  const std::string merged = velkarn::MergeCookies(sent, collected);
  std::set<std::string_view> items;
  std::string_view rest = merged;
  while (!rest.empty()) {
    const std::size_t end = rest.find("; ");
    const std::string_view item = rest.substr(0, end);
    Require(!item.ends_with("=deleted"));
    Require(items.insert(item).second);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int method = data[0] % 11 - 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = input.find('\0');
  const std::string_view first = input.substr(0, cut);
  const std::string_view second =
      cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  CheckHeaderRules(first, second, method);
  CheckCookieRules(first, second);
  return 0;
}
