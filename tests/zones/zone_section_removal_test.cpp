/*
 * Checks RemoveZoneSectionText against registry text made of "[zone]" header lines and key lines.
 * The section is cut from its header line up to the next header line or the end, and the rest is
 * returned unchanged. The result is nullopt when no line is exactly that header.
 */
#include "zones/zone_section_removal.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(RemoveZoneSectionText, CutsOnlyTheSectionSpan) {
  // Zones "1", "10" and "01" share digits, so a match by prefix or by number would cut the wrong
  // section; "[01]" ends with a blank line, and "[2]" is last.
  const std::string registry =
      "[1]\r\nServerName=一区\r\nDir=1区\r\n"
      "[10]\r\nServerName=[十]区\r\nDir=10区\r\n"
      "[01]\r\nDir=01区\r\n\r\n"
      "[2]\r\nServerName=二区\r\n";
  // Each case names the zone to remove and the whole text expected back, or nullopt when nothing
  // may be cut.
  struct Case {
    const char* what;
    std::string_view zone;
    std::optional<std::string> expected;
  } cases[] = {
      {"first section; 10 and 01 are other zones", "1",
       "[10]\r\nServerName=[十]区\r\nDir=10区\r\n[01]\r\nDir=01区\r\n\r\n[2]\r\nServerName=二区\r\n"},
      {"a value starting with [ does not end the span", "10",
       "[1]\r\nServerName=一区\r\nDir=1区\r\n[01]\r\nDir=01区\r\n\r\n[2]\r\nServerName=二区\r\n"},
      {"middle section with a blank line", "01",
       "[1]\r\nServerName=一区\r\nDir=1区\r\n[10]\r\nServerName=[十]区\r\nDir=10区\r\n"
       "[2]\r\nServerName=二区\r\n"},
      {"last section runs to the end", "2",
       "[1]\r\nServerName=一区\r\nDir=1区\r\n[10]\r\nServerName=[十]区\r\nDir=10区\r\n"
       "[01]\r\nDir=01区\r\n\r\n"},
      {"missing zone", "3", std::nullopt},
      {"no match by prefix", "0", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SCOPED_TRACE adds the case's `what` to a failure, so the failing row can be told apart
    // inside the loop.
    EXPECT_EQ(RemoveZoneSectionText(registry, c.zone), c.expected);
  }
}

TEST(RemoveZoneSectionText, HeaderMatchIsExactAndKeepsOtherLineEnds) {
  // Matching is case-sensitive: "[a]" stays and "[A]" goes. Lone "\n" line ends are kept as they
  // are.
  EXPECT_EQ(RemoveZoneSectionText("[a]\nk=1\n[A]\nk=2", "A"), "[a]\nk=1\n");
  EXPECT_EQ(RemoveZoneSectionText(" [1]\r\nk=1\r\n", "1"), std::nullopt) << "the line must be exactly [1]";
  // A header with no line end and no body still counts, and removing it leaves an empty string
  // rather than nullopt.
  EXPECT_EQ(RemoveZoneSectionText("[1]", "1"), "");
  EXPECT_EQ(RemoveZoneSectionText("", "1"), std::nullopt);
}

}  // namespace
}  // namespace velkarn
