#pragma once
// The request line's method and the header block a request sends: header names in
// capitalised form, the standard headers a request adds, the agent and the cookie line.
// Header blocks are lines separated by CR LF, without one after the last line.

#include <string>
#include <string_view>

namespace velkarn {

inline constexpr std::string_view kDefaultUserAgent =
    "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// 0 "GET", 1 "POST", 2 "HEAD", 3 "PUT", 4 "OPTIONS", 5 "DELETE", 6 "TRACE", 7 "CONNECT",
// 8 "PATCH"; any other number is a GET.
std::string_view HttpMethodText(int method);

// Each line's name (the text before its first colon) gets a capital first letter and a
// capital after every "-"; the rest of the line stays as it is. Lines without a colon
// are dropped.
std::string CapitaliseHeaderNames(std::string_view headers);

// Adds "Accept: */*", "Referer: <url>", "Accept-Language: zh-cn" and, for a POST (method
// 1), the form content type, each unless the headers already name it (any letter case).
std::string CompleteRequestHeaders(std::string_view headers, std::string_view url, int method);

// The agent the request announces: the value of a "User-Agent:" line of the headers, or
// the default agent when they have none.
std::string UserAgentFor(std::string_view headers);

// The headers with the cookies appended: as a line of their own when the text already
// holds "Cookie:", else as a "Cookie: " line. Empty cookies change nothing.
std::string AppendCookieLine(std::string_view headers, std::string_view cookies);

// The proxy as the platform takes it: "SOCKS=<proxy>" for a SOCKS proxy, the proxy alone
// for a secure request, "http=<proxy>" otherwise; empty when there is no proxy.
std::string ProxyTextFor(std::string_view proxy, bool socks, bool secure);

}  // namespace velkarn
