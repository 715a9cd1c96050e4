/*
 * Checks CollectReceivedCookies and MergeCookies against case tables, each row named through
 * SCOPED_TRACE so that a failure shows which case broke. Collection takes Set-Cookie lines
 * whatever their case only where the name starts the line, trims the value and keeps only cookies
 * followed by a semicolon. Merging drops every value equal to deleted, keeps each identical item
 * once and lets a received name replace a sent one.
 */
#include "net/cookie_rules.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(CollectReceivedCookies, CasesTable) {
  struct Case {
    const char* what;
    std::string_view headers, expected;
  } cases[] = {
      {"two cookies in order",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nX: y\r\nset-cookie:b=2;\r\n\r\n", "a=1; b=2"},
      {"name in capitals, value trimmed", "SET-COOKIE:   c=3  ; HttpOnly", "c=3"},
      {"a cookie without a following semicolon gives nothing", "Set-Cookie: a=1\r\nSet-Cookie: b=2; x",
       "b=2"},
      {"the name must start the line", "X-Set-Cookie: a=1;", ""},
      {"no headers", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CollectReceivedCookies(c.headers), c.expected);
  }
}

// Tracing the first case: the received items come first in their order, with c=deleted dropped,
// giving b=3; sent a=1 follows because no received item has its name, while sent b=2 is replaced,
// so the result is b=3; a=1.
TEST(MergeCookies, CasesTable) {
  struct Case {
    const char* what;
    std::string_view sent, received, expected;
  } cases[] = {
      {"received wins, deleted dropped, sent kept", "a=1; b=2", "b=3; c=deleted", "b=3; a=1"},
      {"nothing sent", "", "x=1; y=2", "x=1; y=2"},
      {"nothing received", "a=1", "", "a=1"},
      {"final semicolons", " a=1; ", "b=2;", "b=2; a=1"},
      {"sent names are trimmed before comparing", "b =9", "b=1", "b=1"},
      {"sent item without a value", "flag; a=1", "a=2", "a=2; flag"},
      {"a deleted sent cookie is dropped too", "a=deleted", "", ""},
      {"identical items once", "a=1", "x=1; x=1", "x=1; a=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MergeCookies(c.sent, c.received), c.expected);
  }
}

}  // namespace
}  // namespace velkarn
