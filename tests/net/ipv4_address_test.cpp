/*
 * DottedQuadAddress first strips blanks around the text, tabs, CR, LF and the full-width blank
 * among them, then accepts only four decimal octets from 0 to 255 with no leading zero, sign,
 * empty part or inner blank. Anything left over after the stripping, such as a second line, makes
 * the result nullopt.
 */
#include "net/ipv4_address.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(DottedQuadAddress, OnlyFourOctetsCountAfterTheBlanksAroundThemAreGone) {
  struct Case {
    std::string_view text;
    std::optional<std::string> address;
  } cases[] = {
      {"203.0.113.7", "203.0.113.7"},
      {" 5.6.7.8 ", "5.6.7.8"},
      {"\t0.0.0.0\r\n", "0.0.0.0"},
      {"\xA1\xA1" "255.255.255.255", "255.255.255.255"},  // a full-width blank before it
      {"1.2.3.4\r\n[x]", std::nullopt},
      {"1.2.3.4\r\nLoginIP2=6.6.6.6", std::nullopt},
      {"1.2.3 .4", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1.2.3.", std::nullopt},
      {".1.2.3", std::nullopt},
      {"256.1.1.1", std::nullopt},
      {"1.2.3.1000", std::nullopt},
      {"01.2.3.4", std::nullopt},
      {"+1.2.3.4", std::nullopt},
      {"1..3.4", std::nullopt},
      {"::1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(DottedQuadAddress(c.text), c.address);
  }
}

}  // namespace
}  // namespace velkarn
