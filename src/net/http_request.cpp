/*
 * Turns a URL and a set of option flags into one platform::HttpClientRequest and sends it with
 * platform::SendHttpRequest. HttpRequest handles cookies by hand when it is given a cookie string.
 * HttpGetSmallAnswer makes a plain GET under AnswerLimits and drops any answer that did not arrive
 * whole.
 */
#include "net/http_request.h"

#include "net/cookie_rules.h"
#include "net/request_headers.h"
#include "net/url_parts.h"
#include "platform/http_client.h"

namespace velkarn {
namespace {

platform::HttpClientRequest ClientRequest(std::string_view url, int method, std::string_view bodyText,
                                          const std::string* cookies, std::string_view extraHeaders,
                                          bool noRedirectOption, std::string_view bodyBytes,
                                          std::string_view proxy, bool completionOption,
                                          bool nameCaseOption, bool socksOption) {
  // Names are capitalised before the completion and the cookie line are added, so the change
  // applies only to the caller's own headers.
  std::string headers = nameCaseOption ? CapitaliseHeaderNames(extraHeaders)
                                       : std::string(extraHeaders);
  const std::string_view methodText = HttpMethodText(method);
  const bool secure = IsSecureUrl(url);
  const UrlParts parts = SplitUrl(url);

  platform::HttpClientRequest request;
  request.userAgent = UserAgentFor(headers);
  request.proxy = ProxyTextFor(proxy, socksOption, secure);
  request.host = parts.host;
  request.port = parts.port;
  request.method = methodText;
  request.path = parts.path;
  request.secure = secure;
  // Without a cookie string the platform keeps the cookies itself; with one, the cookies go in as
  // a header line below.
  request.platformCookies = cookies == nullptr;
  request.followRedirects = !noRedirectOption;

  if (completionOption) headers = CompleteRequestHeaders(headers, url, method);
  if (cookies != nullptr) headers = AppendCookieLine(headers, *cookies);
  request.headers = std::move(headers);
  // Only a method other than method 0 sends a body, and bodyBytes wins over bodyText when it is
  // not empty.
  if (methodText != HttpMethodText(0)) {
    request.sendsBody = true;
    request.body = bodyBytes.empty() ? bodyText : bodyBytes;
  }
  return request;
}

}  // namespace

std::string HttpRequest(std::string_view url, int method, std::string_view bodyText,
                        std::string* cookies, std::string* receivedCookies,
                        std::string_view extraHeaders, std::string* responseHeaders,
                        bool noRedirectOption, std::string_view bodyBytes, std::string_view proxy,
                        bool mergeOption, bool completionOption, bool nameCaseOption,
                        bool socksOption) {
  auto response = platform::SendHttpRequest(
      ClientRequest(url, method, bodyText, cookies, extraHeaders, noRedirectOption, bodyBytes,
                    proxy, completionOption, nameCaseOption, socksOption));
  // A failed send returns an empty body and leaves cookies, receivedCookies and responseHeaders
  // untouched.
  if (!response) return {};

  std::string received = CollectReceivedCookies(response->rawHeaders);
  // With merging, the caller's cookie string becomes the merge and receivedCookies gets the same
  // text. Without it, receivedCookies gets only this response's cookies.
  if (mergeOption && cookies != nullptr) {
    received = MergeCookies(*cookies, received);
    *cookies = received;
  }
  if (receivedCookies != nullptr) *receivedCookies = std::move(received);
  if (responseHeaders != nullptr) *responseHeaders = std::move(response->rawHeaders);
  return std::move(response->body);
}

std::string HttpGetSmallAnswer(std::string_view url, const AnswerLimits& limits,
                               std::string* responseHeaders) {
  platform::HttpClientRequest request =
      ClientRequest(url, 0, {}, nullptr, {}, false, {}, {}, true, true, false);
  request.timeouts = limits.timeouts;
  request.deadline = limits.deadline;
  request.bodyLimit = limits.maxBytes;
  auto response = platform::SendHttpRequest(request);
  // A response not flagged whole counts as no answer, the same as a failed send.
  if (!response || !response->whole) return {};
  if (responseHeaders != nullptr) *responseHeaders = std::move(response->rawHeaders);
  return std::move(response->body);
}

}  // namespace velkarn
