#include "net/request_headers.h"

#include <array>

#include "util/gbk_text.h"

namespace velkarn {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool Names(std::string_view headers, std::string_view name) {
  return FindGbk(headers, name, 0, true) != std::string_view::npos;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string CapitaliseName(std::string_view name) {
  std::string result(name);
  bool startOfWord = true;
  for (std::size_t pos = 0; pos < result.size();) {
    const std::size_t length = GbkCharLength(result, pos);
    if (startOfWord && length == 1) result[pos] = UpperAscii(result[pos]);
    startOfWord = length == 1 && result[pos] == '-';
    pos += length;
  }
  return result;
}

}  // namespace

std::string_view HttpMethodText(int method) {
  static constexpr std::array<std::string_view, 9> kMethods = {
      "GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT", "PATCH"};
  return method >= 0 && method < static_cast<int>(kMethods.size()) ? kMethods[method] : kMethods[0];
}

std::string CapitaliseHeaderNames(std::string_view headers) {
  std::string result;
  std::size_t start = 0;
  while (start <= headers.size()) {
    std::size_t end = FindGbk(headers, kLineEnd, start, false);
    if (end == std::string_view::npos) end = headers.size();
    const std::string_view line = headers.substr(start, end - start);
    const std::size_t colon = FindGbk(line, ":", 0, false);
    if (colon != std::string_view::npos) {
      if (!result.empty()) result += kLineEnd;
      result += CapitaliseName(line.substr(0, colon));
      result += line.substr(colon);
    }
    start = end + kLineEnd.size();
  }
  return result;
}

std::string CompleteRequestHeaders(std::string_view headers, std::string_view url, int method) {
  std::string result = headers.empty() ? std::string("Accept: */*") : std::string(headers);
  if (!Names(result, "Accept:")) result += "\r\nAccept: */*";
  if (!Names(result, "Referer:")) {
    result += "\r\nReferer: ";
    result += url;
  }
  if (!Names(result, "Accept-Language:")) result += "\r\nAccept-Language: zh-cn";
  if (method == 1 && !Names(result, "Content-Type:")) {
    result += "\r\nContent-Type: application/x-www-form-urlencoded";
  }
  return result;
}

std::string UserAgentFor(std::string_view headers) {
  constexpr std::string_view kName = "User-Agent:";
  if (!Names(headers, kName)) return std::string(kDefaultUserAgent);
  std::string_view agent;
  const std::size_t exact = FindGbk(headers, kName, 0, false);
  if (exact != std::string_view::npos) {
    const std::size_t start = exact + kName.size();
    const std::size_t end = FindGbk(headers, kLineEnd, start, false);
    agent = TrimBlanks(headers.substr(start, end == std::string_view::npos ? end : end - start));
  }
  if (agent.empty()) {
    // The name is there in another letter case: take what follows the first colon.
    agent = TrimBlanks(headers.substr(FindGbk(headers, ":", 0, false) + 1));
  }
  return std::string(agent);
}

std::string AppendCookieLine(std::string_view headers, std::string_view cookies) {
  std::string result(headers);
  if (cookies.empty()) return result;
  result += FindGbk(cookies, "Cookie:", 0, false) != std::string_view::npos ? "\r\n" : "\r\nCookie: ";
  result += cookies;
  return result;
}

std::string ProxyTextFor(std::string_view proxy, bool socks, bool secure) {
  if (proxy.empty()) return {};
  if (socks) return "SOCKS=" + std::string(proxy);
  if (secure) return std::string(proxy);
  return "http=" + std::string(proxy);
}

}  // namespace velkarn
