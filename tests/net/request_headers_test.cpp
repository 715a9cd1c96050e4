/*
 * Pins the request-header helpers with table-driven cases: method numbers to method text,
 * header-name capitalisation, filling in default headers, picking the user agent, adding a cookie
 * line and building proxy text. Each row runs under SCOPED_TRACE with its number or description,
 * so a failing row is named in the output. The helpers take and return plain header text whose
 * lines are joined by CRLF, and the expected strings spell out those bytes exactly, including the
 * absence of a CRLF after the last line.
 */
#include "net/request_headers.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

// Only 0 through 8 have their own method text; 9, a negative number and a large number all come
// back as GET, so an out-of-range method never gives empty text.
TEST(HttpMethodText, NumbersOutsideTheTableAreGet) {
  struct Case {
    int method;
    std::string_view text;
  } cases[] = {{0, "GET"},     {1, "POST"},   {2, "HEAD"},    {3, "PUT"},
               {4, "OPTIONS"}, {5, "DELETE"}, {6, "TRACE"},   {7, "CONNECT"},
               {8, "PATCH"},   {9, "GET"},    {-1, "GET"},    {1000, "GET"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(HttpMethodText(c.method), c.text);
  }
}

// Each line's name, up to its first colon, gets an upper-case letter at its start and after each
// hyphen while its other letters keep their case, so "uSER-aGENT" becomes "USER-AGENT"; the value
// after the colon is left as it is. Lines without a colon and empty lines are dropped, and no CRLF
// follows the last kept line.
TEST(CapitaliseHeaderNames, CasesTable) {
  struct Case {
    const char* what;
    std::string_view headers, expected;
  } cases[] = {
      {"one line", "content-type: text/plain", "Content-Type: text/plain"},
      {"value untouched", "x-a: mixed Case-value", "X-A: mixed Case-value"},
      {"other letters kept", "uSER-aGENT: x", "USER-AGENT: x"},
      {"line without colon dropped", "a: 1\r\nnocolon\r\nb: 2", "A: 1\r\nB: 2"},
      {"empty lines dropped, none after the last", "\r\na: 1\r\n\r\n", "A: 1"},
      {"only the first colon ends the name", "x-y:a-b:c", "X-Y:a-b:c"},
      {"no headers", "", ""},
      {"name with a double-byte character", "x-魔: v", "X-魔: v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CapitaliseHeaderNames(c.headers), c.expected);
  }
}

// Defaults are appended after the existing headers in the order Accept, Referer, Accept-Language,
// then, for method 1 only, a form Content-Type; method 3 gets none. A default is skipped when some
// line already has that header name in any letter case, and the name must match whole, so an
// Accept-Language line does not count as Accept.
TEST(CompleteRequestHeaders, CasesTable) {
  // The URL passed in becomes the Referer value exactly as given.
  constexpr std::string_view kUrl = "http://h/p";
  struct Case {
    const char* what;
    std::string_view headers;
    int method;
    std::string_view expected;
  } cases[] = {
      {"GET without headers", "", 0,
       "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn"},
      {"POST adds the form type", "", 1,
       "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\n"
       "Content-Type: application/x-www-form-urlencoded"},
      {"PUT adds no type", "", 3, "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn"},
      {"existing headers kept first", "X: 1", 0,
       "X: 1\r\nAccept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn"},
      {"names found in any case", "accept: a\r\nREFERER: r\r\naccept-language: en\r\ncontent-type: t",
       1, "accept: a\r\nREFERER: r\r\naccept-language: en\r\ncontent-type: t"},
      {"Accept-Language does not count as Accept", "Accept-Language: en", 0,
       "Accept-Language: en\r\nAccept: */*\r\nReferer: http://h/p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CompleteRequestHeaders(c.headers, kUrl, c.method), c.expected);
  }
}

// With no User-Agent line, or no headers at all, the default agent text comes back; a User-Agent
// line in exact case has its value trimmed of surrounding spaces wherever it sits.
TEST(UserAgentFor, CasesTable) {
  struct Case {
    const char* what;
    std::string_view headers, expected;
  } cases[] = {
      {"no agent line", "Accept: */*", kDefaultUserAgent},
      {"no headers", "", kDefaultUserAgent},
      {"agent line trimmed", "Accept: */*\r\nUser-Agent:  Foo/1 \r\nX: y", "Foo/1"},
      {"agent line last", "X: y\r\nUser-Agent: Foo", "Foo"},
      {"other case takes the text after the first colon", "user-agent: Foo", "Foo"},
      {"other case, not the first line", "X: y\r\nuser-agent: Foo", "y\r\nuser-agent: Foo"},
      {"empty exact value falls back", "User-Agent:\r\nX: y", "\r\nX: y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UserAgentFor(c.headers), c.expected);
  }
}

// The cookie text goes into one appended Cookie line; a leading "Cookie: " in exact case is not
// doubled, a lower-case one is kept as part of the value, and empty cookie text leaves the headers
// unchanged.
TEST(AppendCookieLine, CasesTable) {
  struct Case {
    const char* what;
    std::string_view headers, cookies, expected;
  } cases[] = {
      {"cookie line added", "A: 1", "a=1; b=2", "A: 1\r\nCookie: a=1; b=2"},
      {"text holding its own name", "A: 1", "Cookie: a=1", "A: 1\r\nCookie: a=1"},
      {"name in another case is no name", "A: 1", "cookie: a=1", "A: 1\r\nCookie: cookie: a=1"},
      {"empty cookies change nothing", "A: 1", "", "A: 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AppendCookieLine(c.headers, c.cookies), c.expected);
  }
}

// An empty proxy gives empty text whatever the flags. A SOCKS proxy gets a "SOCKS=" prefix for
// both kinds of request; otherwise a plain request gets "http=" and a secure one the bare host and
// port.
TEST(ProxyTextFor, CasesTable) {
  struct Case {
    const char* what;
    std::string_view proxy;
    bool socks, secure;
    std::string_view expected;
  } cases[] = {
      {"no proxy", "", true, false, ""},
      {"plain request", "p:8080", false, false, "http=p:8080"},
      {"secure request", "p:8080", false, true, "p:8080"},
      {"SOCKS, plain", "p:1080", true, false, "SOCKS=p:1080"},
      {"SOCKS, secure", "p:1080", true, true, "SOCKS=p:1080"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProxyTextFor(c.proxy, c.socks, c.secure), c.expected);
  }
}

}  // namespace
}  // namespace velkarn
