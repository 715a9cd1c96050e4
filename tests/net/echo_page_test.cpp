/*
 * AddressFromEchoPage gives the text between the first marker and the next closing tag, spaces and
 * all; a marker that differs in any byte, a missing marker or a missing closing tag gives an empty
 * result.
 */
#include "net/echo_page.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(EchoPage, TheAddressStandsBetweenTheMarkers) {
  struct Case {
    std::string_view body;
    std::string address;
  } cases[] = {
      {"<p>您的本地上网IP是：<h2>203.0.113.7</h2></p>", "203.0.113.7"},
      {"您的本地上网IP是：<h2>1.1.1.1</h2>您的本地上网IP是：<h2>2.2.2.2</h2>", "1.1.1.1"},
      {"您的本地上网IP是：<h2> 1.2.3.4 </h2>", " 1.2.3.4 "},
      {"您的本地上网IP是：<h2>1.2.3.4", ""},
      {"您的本地上网ip是：<h2>1.2.3.4</h2>", ""},  // the markers compare exactly
      {"<h2>1.2.3.4</h2>", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.body));
    EXPECT_EQ(AddressFromEchoPage(c.body), c.address);
  }
}

}  // namespace
}  // namespace velkarn
