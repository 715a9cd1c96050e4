// Requests sent through the system's HTTP client to the recording server that the test
// run starts (recording_server.py): what went over the wire, byte for byte, and what the
// routine gives back.

#include "net/http_request.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_directory.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

// The recording server keeps its port file and its last-request file in this fixed folder, so the
// tests and the server must agree on it.
constexpr const char* kServerFolder = "D:\\velkarn-net-server";

class HttpRequestTest : public ::testing::Test {
 protected:
  // The port file's text goes through TextToNumber and back, so port_ holds the decimal form of
  // that number; emptying last-request first makes a request that never arrives read as empty
  // instead of as the previous test's request.
  void SetUp() override {
    port_ = std::to_string(TextToNumber(testing::ReadFixtureFile(ServerFile("port"))));
    base_ = "http://127.0.0.1:" + port_;
    testing::WriteFixtureFile(ServerFile("last-request"), "");
  }

  static std::string ServerFile(const char* name) {
    return std::string(kServerFolder) + "\\" + name;
  }
  std::string LastRequest() const { return testing::ReadFixtureFile(ServerFile("last-request")); }
  std::string HostLine() const { return "Host: 127.0.0.1:" + port_ + "\r\n"; }

  std::string port_;
  std::string base_;
};

// With no options the routine adds Accept, Accept-Language and a Referer equal to the requested
// URL itself.
TEST_F(HttpRequestTest, GetWithoutOptionsAddsAcceptRefererAndLanguage) {
  const std::string url = base_ + "/page?q=1";
  EXPECT_EQ(HttpRequest(url), "hello");
  EXPECT_EQ(LastRequest(),
            "GET /page?q=1 HTTP/1.1\r\n" + HostLine() +
            "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n"
            "Accept: */*\r\n"
            "Referer: " + url + "\r\n"
            "Accept-Language: zh-cn\r\n"
            "\r\n");
}

// Each header name is recased word by word around its hyphens, the given User-Agent replaces the
// default one, and the line without a colon is not sent.
TEST_F(HttpRequestTest, ExtraHeadersAreNameCasedAndNameTheAgent) {
  EXPECT_EQ(HttpRequest(base_ + "/p", 0, {}, nullptr, nullptr,
                        "user-agent: Foo\r\nx-lower-case: v\r\nno colon here"),
            "hello");
  EXPECT_EQ(LastRequest(),
            "GET /p HTTP/1.1\r\n" + HostLine() +
            "User-Agent: Foo\r\n"
            "X-Lower-Case: v\r\n"
            "Accept: */*\r\n"
            "Referer: " + base_ + "/p\r\n"
            "Accept-Language: zh-cn\r\n"
            "\r\n");
}

// With the last flags set this way, only the default User-Agent and the header exactly as given go
// out, with no Accept, Referer or Accept-Language added.
TEST_F(HttpRequestTest, WithoutCompletionAndNameCaseTheHeadersGoAsGiven) {
  HttpRequest(base_ + "/p", 0, {}, nullptr, nullptr, "x-lower-case: v", nullptr, false, {}, {},
              true, false, false);
  EXPECT_EQ(LastRequest(),
            "GET /p HTTP/1.1\r\n" + HostLine() +
            "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n"
            "x-lower-case: v\r\n"
            "\r\n");
}

// Method 1 is POST; the Content-Length of 7 is the byte count of a=1&b=2, and the form
// Content-Type comes last among the headers.
TEST_F(HttpRequestTest, PostSendsTheBodyTextAsAForm) {
  EXPECT_EQ(HttpRequest(base_ + "/form", 1, "a=1&b=2"), "hello");
  EXPECT_EQ(LastRequest(),
            "POST /form HTTP/1.1\r\n" + HostLine() +
            "Content-Length: 7\r\n"
            "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n"
            "Accept: */*\r\n"
            "Referer: " + base_ + "/form\r\n"
            "Accept-Language: zh-cn\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n"
            "\r\n"
            "a=1&b=2");
}

// The body holds zero bytes and is 3 × 1048576 + 5 = 3145733 bytes long, matching the
// Content-Length; it is passed as bytes, so the text argument is not sent, and method 3 is PUT.
TEST_F(HttpRequestTest, BodyBytesTakePrecedenceAndLargeBodiesArriveWhole) {
  std::string body(3 * 1048576 + 5, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 % 251);
  HttpRequest(base_ + "/upload", 3, "ignored", nullptr, nullptr, {}, nullptr, false, body);
  const std::string request = LastRequest();
  ASSERT_TRUE(request.starts_with("PUT /upload HTTP/1.1\r\n"));
  EXPECT_NE(request.find("\r\nContent-Length: 3145733\r\n"), std::string::npos);
  EXPECT_TRUE(request.ends_with("\r\n\r\n" + body));
}

// A GET sends no body; every other method sends one, empty here.
TEST_F(HttpRequestTest, MethodNumbersChooseTheRequestLine) {
  // Numbers outside the table's methods, such as 9 and -1, fall back to GET.
  struct Case {
    int method;
    std::string_view requestLine;
    bool sendsBody;
  } cases[] = {{0, "GET", false},    {2, "HEAD", true}, {5, "DELETE", true},
               {8, "PATCH", true},   {9, "GET", false}, {-1, "GET", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    HttpRequest(base_ + "/m", c.method);
    const std::string request = LastRequest();
    EXPECT_EQ(request.substr(0, request.find("\r\n")), std::string(c.requestLine) + " /m HTTP/1.1");
    EXPECT_EQ(request.find("\r\nContent-Length: 0\r\n") != std::string::npos, c.sendsBody)
        << request;
  }
}

// The passed cookies go out in a Cookie header; the server's s1 and s2 come first in the merge,
// s2=two replaces s2=old, and a=1 is kept, both in received and in the passed string.
TEST_F(HttpRequestTest, PassedCookiesAreSentAndMergedWithTheReceivedOnes) {
  std::string cookies = "a=1; s2=old";
  std::string received;
  EXPECT_EQ(HttpRequest(base_ + "/set-cookie", 0, {}, &cookies, &received), "cookies set");
  EXPECT_NE(LastRequest().find("\r\nCookie: a=1; s2=old\r\n"), std::string::npos);
  EXPECT_EQ(received, "s1=one; s2=two; a=1");
  EXPECT_EQ(cookies, "s1=one; s2=two; a=1");
}

// With merging turned off by the eleventh argument, received holds only the server's cookies and
// the passed string is left as it was.
TEST_F(HttpRequestTest, WithoutMergeTheCookiesStayAndOnlyTheReceivedAreGiven) {
  std::string cookies = "a=1";
  std::string received;
  HttpRequest(base_ + "/set-cookie", 0, {}, &cookies, &received, {}, nullptr, false, {}, {},
              false);
  EXPECT_EQ(received, "s1=one; s2=two");
  EXPECT_EQ(cookies, "a=1");
}

// The first two calls pass no cookie string, so the system client's own store replays jar=1;
// passing an empty string then sends no Cookie header at all, while received and cookies are still
// overwritten with what came back.
TEST_F(HttpRequestTest, EmptyPassedCookiesTurnTheSystemsCookiesOff) {
  HttpRequest(base_ + "/jar/set");
  HttpRequest(base_ + "/jar/next");
  EXPECT_NE(LastRequest().find("\r\nCookie: jar=1\r\n"), std::string::npos)
      << "the system's client replays its cookies";

  std::string cookies;
  std::string received = "before";
  HttpRequest(base_ + "/jar/set", 0, {}, &cookies, &received);
  EXPECT_EQ(LastRequest().find("Cookie"), std::string::npos);
  EXPECT_EQ(received, "jar=1");
  EXPECT_EQ(cookies, "jar=1");
}

// A 404 still returns its body, and the raw headers keep the blank line that ends them; the length
// of 12 is that of the body text, and a body without a length is read until the connection closes.
TEST_F(HttpRequestTest, ErrorPagesAndUnsizedBodiesAreReturned) {
  std::string headers;
  EXPECT_EQ(HttpRequest(base_ + "/not-found", 0, {}, nullptr, nullptr, {}, &headers),
            "no such page");
  EXPECT_EQ(headers, "HTTP/1.1 404 Not Found\r\nContent-Length: 12\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(HttpRequest(base_ + "/no-length"), "until the end");
}

// The eighth argument set to true stops redirects, so the 302's own body and headers come back.
TEST_F(HttpRequestTest, RedirectsAreFollowedUnlessTurnedOff) {
  EXPECT_EQ(HttpRequest(base_ + "/redirect"), "hello");
  EXPECT_TRUE(LastRequest().starts_with("GET /landing HTTP/1.1\r\n"));

  std::string headers;
  EXPECT_EQ(HttpRequest(base_ + "/redirect", 0, {}, nullptr, nullptr, {}, &headers, true), "moved");
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 302 Found\r\nLocation: /landing\r\n")) << headers;
}

// Both failures give an empty result and also clear the headers string, which starts as before to
// show that it was written.
TEST_F(HttpRequestTest, NoAnswerGivesEmptyBytes) {
  struct Case {
    const char* what;
    std::string url;
  } cases[] = {
      {"refused connection", "http://127.0.0.1:1/"},
      {"secure request to a server that speaks no TLS", "HTTPS://127.0.0.1:" + port_ + "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string headers = "before";
    EXPECT_EQ(HttpRequest(c.url, 0, {}, nullptr, nullptr, {}, &headers), "");
    EXPECT_EQ(headers, "");
  }
}

}  // namespace
}  // namespace velkarn
