#pragma once
// One synchronous HTTP or HTTPS request, giving the response body. The request headers
// follow fixed rules (net/request_headers.h); cookies can be carried by hand instead of
// by the system's client (net/cookie_rules.h).

#include <string>
#include <string_view>

#include "net/answer_limits.h"

namespace velkarn {

// Every parameter after the URL is optional. An output passed as nullptr is not wanted.
// `cookies` in and out: passing it at all (even as empty text) turns the system's own
// cookie handling off; it then receives the merged cookies when `mergeOption` is on.
// Returns the response body as received, also for an error status; empty bytes when the
// client, the connection or the request can't be opened, and the outputs are then left
// as they were. Waits no longer than platform::HttpTimeouts' defaults allow: a server that
// doesn't connect, or sends no byte for that long, ends the request.
std::string HttpRequest(std::string_view url, int method = 0, std::string_view bodyText = {},
                        std::string* cookies = nullptr, std::string* receivedCookies = nullptr,
                        std::string_view extraHeaders = {}, std::string* responseHeaders = nullptr,
                        bool noRedirectOption = false, std::string_view bodyBytes = {},
                        std::string_view proxy = {}, bool mergeOption = true,
                        bool completionOption = true, bool nameCaseOption = true,
                        bool socksOption = false);

// A GET of `url` sent as HttpRequest(url) sends it, for a small answer. Returns the body
// only when the whole answer arrived within `limits` (also for an error status); empty
// bytes when no answer came, the connection went quiet past the timeouts, the deadline
// passed or the body went past maxBytes. `responseHeaders` receives the status line and
// headers of a whole answer, and is left as it was otherwise.
std::string HttpGetSmallAnswer(std::string_view url, const AnswerLimits& limits,
                               std::string* responseHeaders = nullptr);

}  // namespace velkarn
