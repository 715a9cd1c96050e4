/*
 * Checks IsSecureUrl and SplitUrl on the same rows: the scheme is matched in any case, the host
 * comes back lower-cased, and the path keeps its case and its query, with "/" when there is none.
 * Without a port the default follows the scheme, 443 for https and 80 otherwise; the text after
 * the last colon before the path is the port, so "a:1:2" gives 2, and an empty port text gives 0.
 */
#include "net/url_parts.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(SplitUrl, CasesTable) {
  struct Case {
    const char* what;
    std::string_view url;
    bool secure;
    std::string_view host;
    int port;
    std::string_view path;
  } cases[] = {
      {"secure scheme in capitals, host only", "HTTPS://Example.COM", true, "example.com", 443, "/"},
      {"no scheme", "example.com/a/b", false, "example.com", 80, "/a/b"},
      {"port and query", "http://example.com:8080/x?y=1", false, "example.com", 8080, "/x?y=1"},
      {"path keeps its letter case", "http://Host/Dir/File.TXT", false, "host", 80, "/Dir/File.TXT"},
      {"secure with a port", "https://h:8443/p", true, "h", 8443, "/p"},
      {"the last colon gives the port", "http://a:1:2/p", false, "a", 2, "/p"},
      {"plain scheme in capitals", "HTTP://H/P", false, "h", 80, "/P"},
      {"a plain scheme later in the URL is taken", "h/?u=http://x/y", false, "x", 80, "/y"},
      {"host found after the scheme, not inside it", "http://tp/x", false, "tp", 80, "/x"},
      {"host with an address", "http://127.0.0.1:5000/ip", false, "127.0.0.1", 5000, "/ip"},
      {"empty port text", "http://h:/p", false, "h", 0, "/p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsSecureUrl(c.url), c.secure);
    const UrlParts parts = SplitUrl(c.url);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.path, c.path);
  }
}

}  // namespace
}  // namespace velkarn
