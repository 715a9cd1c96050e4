/*
 * Checks the manifest readers on hand-written text. ManifestSection cuts the part between [start]
 * and [end], ManifestEntry takes entry n's text from that part, and EntryAddress trims that text
 * to an address. ManifestArchiveCheck reads entry n's digest and size markers. The section is cut
 * before entries are read, so entries outside it are never seen.
 */
#include "packages/manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace velkarn {
namespace {

// One row of the entry table. An empty expected entry covers both a missing entry and an empty
// one.
struct EntryCase {
  const char* name;
  std::string section;
  int n;
  std::string entry;
};

TEST(ManifestEntryTest, CutsTheTextBetweenTheMarkersOfEntryN) {
  // Markers match in any letter case. The first opening marker and the first closing marker after
  // it bound the entry, and everything between them is kept byte for byte, including blanks, line
  // breaks and other markers. The number must be written as std::to_string writes it, so
  // [dowload01] is not entry 1, and n = -1 finds nothing. In the last row the 0x81 byte pairs with
  // the '[' after it, so that bracket opens no marker.
  const EntryCase cases[] = {
      {"plain", "[dowload7]http://h/a.zip[/dowload7]", 7, "http://h/a.zip"},
      {"opening in capitals, closing in small letters",
       "[DOWLOAD4]http://h/345.zip[/dowload4]", 4, "http://h/345.zip"},
      {"mixed case", "[DowLoad6]http://h/web.zip[/DOWload6]", 6, "http://h/web.zip"},
      {"blanks kept", "[dowload2] \xA1\xA1http://h/p.zip  [/dowload2]", 2,
       " \xA1\xA1http://h/p.zip  "},
      {"line breaks kept", "[dowload1]\r\nhttp://h/898.zip\r\n[/dowload1]", 1,
       "\r\nhttp://h/898.zip\r\n"},
      {"first opening marker counts", "[dowload3]a[dowload3]b[/dowload3]", 3, "a[dowload3]b"},
      {"first closing marker after it counts", "[dowload3]a[/dowload3]b[/dowload3]", 3, "a"},
      {"closing marker before the opening one is skipped",
       "[/dowload5]x[dowload5]y[/dowload5]", 5, "y"},
      {"no opening marker", "http://h/a.zip[/dowload8]", 8, ""},
      {"no closing marker", "[dowload8]http://h/a.zip", 8, ""},
      {"other entry only", "[dowload1]a[/dowload1]", 2, ""},
      {"empty entry", "[dowload11][/dowload11]", 11, ""},
      {"leading zero is another number", "[dowload01]a[/dowload01]", 1, ""},
      {"negative number", "[dowload-1]a[/dowload-1]", -1, ""},
      {"trail byte that looks like a bracket is no marker",
       "[dowload2]\x81[dowload2]b[/dowload2]", 2, "\x81[dowload2]b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ManifestEntry(c.section, c.n), c.entry);
  }
}

// [dowload1 is a prefix of [dowload10, but each marker ends in its bracket. So asking for 1 never
// stops at entry 10's markers, in either order, and neither entry stands in for the other when it
// is missing.
TEST(ManifestEntryTest, EntriesOneAndTenDoNotInterfereWhateverTheirOrder) {
  const std::string orders[] = {
      "[dowload1]http://h/898.zip[/dowload1][dowload10]http://h/164X.zip[/dowload10]",
      "[dowload10]http://h/164X.zip[/dowload10][dowload1]http://h/898.zip[/dowload1]",
  };
  for (const auto& section : orders) {
    SCOPED_TRACE(section);
    EXPECT_EQ(ManifestEntry(section, 1), "http://h/898.zip");
    EXPECT_EQ(ManifestEntry(section, 10), "http://h/164X.zip");
  }
  EXPECT_EQ(ManifestEntry("[dowload10]http://h/164X.zip[/dowload10]", 1), "");
  EXPECT_EQ(ManifestEntry("[dowload1]http://h/898.zip[/dowload1]", 10), "");
}

struct SectionCase {
  const char* name;
  std::string manifest;
  std::string section;
};

TEST(ManifestSectionTest, OnlyTheTextBetweenStartAndEndCounts) {
  // The section markers also match in any case, and the first [end] after the first [start] closes
  // the section. A missing marker or an empty manifest gives an empty section.
  const SectionCase cases[] = {
      {"plain", "head[start]body[end]tail", "body"},
      {"markers in capitals", "[START]body[End]", "body"},
      {"first end after the first start", "[end][start]a[end]b[end]", "a"},
      {"no start", "body[end]", ""},
      {"no end", "[start]body", ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ManifestSection(c.manifest), c.section);
  }
}

// Entries 1 and 7 lie outside [start]…[end], so once the section is cut only entry 4 is found.
TEST(ManifestSectionTest, AnEntryBeforeTheSectionIsEmpty) {
  const std::string manifest =
      "[dowload1]http://h/898.zip[/dowload1]\r\n[start]\r\n[dowload4]http://h/345.zip"
      "[/dowload4]\r\n[end]\r\n[dowload7]http://h/1640.zip[/dowload7]";
  const std::string section = ManifestSection(manifest);
  EXPECT_EQ(ManifestEntry(section, 1), "");
  EXPECT_EQ(ManifestEntry(section, 4), "http://h/345.zip");
  EXPECT_EQ(ManifestEntry(section, 7), "");
}

TEST(EntryAddressTest, DropsBlanksAtBothEndsAndKeepsLineBreaks) {
  // Only blanks at the ends are dropped, and the byte pair A1 A1 counts as one. A space inside the
  // address stays. Line breaks are not blanks, so the fourth row comes back unchanged. Text made
  // only of blanks gives an empty address.
  const std::pair<std::string, std::string> cases[] = {
      {"  http://h/a.zip  ", "http://h/a.zip"},
      {"\xA1\xA1http://h/a.zip\xA1\xA1 ", "http://h/a.zip"},
      {"http://h/a b.zip", "http://h/a b.zip"},
      {"\r\nhttp://h/a.zip\r\n", "\r\nhttp://h/a.zip\r\n"},
      {" \xA1\xA1 ", ""},
  };
  for (const auto& [entry, address] : cases) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(EntryAddress(entry), address);
  }
}

constexpr const char* kDigestHex =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The same digest as kDigestHex, as its 32 bytes, so a parsed check can be compared whole.
constexpr std::array<std::uint8_t, 32> kDigest = {
    0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40, 0xde, 0x5d, 0xae, 0x22, 0x23,
    0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17, 0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};

// Builds entry n's digest and size markers, each on a CRLF-ended line. For n = 4 the lines are
// [sha256-4]…[/sha256-4] and [size-4]…[/size-4].
std::string CheckLines(int n, const std::string& digest, const std::string& size) {
  const std::string number = std::to_string(n);
  return "[sha256-" + number + "]" + digest + "[/sha256-" + number + "]\r\n[size-" + number +
         "]" + size + "[/size-" + number + "]\r\n";
}

TEST(ManifestArchiveCheckTest, ReadsDigestAndSizeBesideTheEntry) {
  const std::string section = "\r\n[dowload4]http://h/345.zip[/dowload4]\r\n" +
                              CheckLines(4, kDigestHex, "1048576") +
                              "[dowload10]http://h/164X.zip[/dowload10]\r\n" +
                              CheckLines(10, "00" + std::string(62, 'F'), "3");
  EXPECT_EQ(ManifestArchiveCheck(section, 4), (ArchiveCheck{kDigest, 1048576}));
  // Entry 10's digest is 00 followed by 62 F's. Read in text order, that is a zero byte and then
  // 31 bytes of 0xFF, which shows that upper-case hex is accepted.
  std::array<std::uint8_t, 32> tenth{};
  tenth.fill(0xFF);
  tenth[0] = 0;
  EXPECT_EQ(ManifestArchiveCheck(section, 10), (ArchiveCheck{tenth, 3}));
  // Entry 1 has no check markers, which gives no check at all rather than a zeroed one.
  EXPECT_EQ(ManifestArchiveCheck(section, 1), std::nullopt);
  // A reader that knows only the entry markers still finds the addresses.
  EXPECT_EQ(ManifestEntry(section, 4), "http://h/345.zip");
  EXPECT_EQ(ManifestEntry(section, 10), "http://h/164X.zip");
}

TEST(ManifestArchiveCheckTest, RefusesAMissingOrMalformedValue) {
  struct Case {
    const char* name;
    std::string section;
    std::optional<ArchiveCheck> check;
  };
  // The size is plain decimal with leading zeros allowed, so 07 is 7. The largest std::uint64_t is
  // read, and one more is refused. A sign, a fraction or an empty size is refused, and so is a
  // digest that is not exactly 64 hex digits. Blanks around the digest are dropped, but a line
  // break is not.
  const Case cases[] = {
      {"upper-case digits and blanks", CheckLines(2, " " + std::string(kDigestHex) + " ", "07"),
       ArchiveCheck{kDigest, 7}},
      {"markers in capitals",
       "[SHA256-2]" + std::string(kDigestHex) + "[/Sha256-2][SIZE-2]0[/size-2]",
       ArchiveCheck{kDigest, 0}},
      {"largest size", CheckLines(2, kDigestHex, "18446744073709551615"),
       ArchiveCheck{kDigest, 18446744073709551615u}},
      {"size too large", CheckLines(2, kDigestHex, "18446744073709551616"), std::nullopt},
      {"size with a sign", CheckLines(2, kDigestHex, "+5"), std::nullopt},
      {"size with a fraction", CheckLines(2, kDigestHex, "5.0"), std::nullopt},
      {"empty size", CheckLines(2, kDigestHex, ""), std::nullopt},
      {"no size", "[sha256-2]" + std::string(kDigestHex) + "[/sha256-2]", std::nullopt},
      {"no digest", "[size-2]5[/size-2]", std::nullopt},
      {"short digest", CheckLines(2, std::string(kDigestHex).substr(2), "5"), std::nullopt},
      {"long digest", CheckLines(2, std::string(kDigestHex) + "00", "5"), std::nullopt},
      {"digest not hex", CheckLines(2, "g" + std::string(kDigestHex).substr(1), "5"),
       std::nullopt},
      {"line break inside", CheckLines(2, "\r\n" + std::string(kDigestHex), "5"), std::nullopt},
      {"checks of entry 20 are not entry 2's", CheckLines(20, kDigestHex, "5"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ManifestArchiveCheck(c.section, 2), c.check);
  }
}

}  // namespace
}  // namespace velkarn
