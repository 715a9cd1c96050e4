/*
 * Checks the plain parts of the server list model: the label of an edition, the text and number
 * forms of a small zone's extra number and extra address, and BigZone editing. A BigZone keeps its
 * cells in one buffer that edits overwrite or append to, and that is rebuilt once most of it is
 * unused. The editing tests compare against big zones built afresh, so equality must depend on
 * cell contents, not on how the buffer is laid out.
 */
#include "clienttools/server_list.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

// The first argument picks one of five fixed labels; from the sixth on, the label is the prefix
// 位置： followed by the second argument.
TEST(EditionLabel, FiveNamedEditionsThenThePosition) {
  EXPECT_EQ(EditionLabel(1, 1), "正式版");
  EXPECT_EQ(EditionLabel(2, 5), "怀旧版");
  EXPECT_EQ(EditionLabel(3, 9), "掉钱版");
  EXPECT_EQ(EditionLabel(4, 13), "腾讯版");
  EXPECT_EQ(EditionLabel(5, 17), "BOSS版");
  EXPECT_EQ(EditionLabel(6, 21), "位置：21");
  EXPECT_EQ(EditionLabel(40, 123456), "位置：123456");
}

// Parsing is lenient: leading spaces and a sign are taken, it stops at the first non-digit (12abc
// gives 12, 3.9 gives 3), text without digits gives 0, full-width digits count, and too large a
// value is clamped, so 99999999999 gives 2147483647.
TEST(ExtraNumber, TextToNumberAndBack) {
  struct Case {
    std::string_view text;
    std::int32_t value;
  } cases[] = {
      {"150", 150},     {"  -7", -7}, {"+8", 8},       {"12abc", 12},
      {"abc", 0},       {"", 0},      {"3.9", 3},      {"１５０", 150},
      {"99999999999", 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(ExtraNumberValue(c.text), c.value);
  }
  EXPECT_EQ(ExtraNumberText(150), "150");
  EXPECT_EQ(ExtraNumberText(-42), "-42");
  EXPECT_EQ(ExtraNumberText(0), "0");
  EXPECT_EQ(ExtraNumberText(-2147483647 - 1), "-2147483648");
}

// Each dot-separated part is read leniently and keeps only its low 8 bits: 300 is 256 + 44, so it
// gives 44, 256 gives 0 and -1 gives 255.
TEST(ExtraAddress, TextToOctets) {
  using Octets = std::array<std::uint8_t, 4>;
  struct Case {
    std::string_view text;
    Octets octets;
  } cases[] = {
      {"0.0.0.0", {0, 0, 0, 0}},
      {"192.168.1.10", {192, 168, 1, 10}},
      {"010.0.0.1", {10, 0, 0, 1}},          // leading zeros
      {"192.168.1.300", {192, 168, 1, 44}},  // low 8 bits
      {"1.2.3.4.5", {1, 2, 3, 4}},           // parts after the fourth ignored
      {"-1.256.2.3", {255, 0, 2, 3}},
      {" 1. 2.x.4", {1, 2, 0, 4}},
      {"10.0.1", {10, 0, 1, 0}},  // missing parts are 0
      {"7", {7, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"...", {0, 0, 0, 0}},
      {"abc", {0, 0, 0, 0}},
      {"１.２.３.４", {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(ExtraAddressOctets(c.text), c.octets);
  }
}

TEST(ExtraAddress, OctetsToText) {
  EXPECT_EQ(ExtraAddressText({0, 0, 0, 0}), "0.0.0.0");
  EXPECT_EQ(ExtraAddressText({10, 0, 0, 1}), "10.0.0.1");
  EXPECT_EQ(ExtraAddressText({255, 255, 255, 255}), "255.255.255.255");
  // Every octet from 0 to 255, in three places with a zero between, must print as plain decimal
  // without padding.
  for (int octet = 0; octet < 256; ++octet) {
    const auto o = static_cast<std::uint8_t>(octet);
    const std::string digits = std::to_string(octet);
    EXPECT_EQ(ExtraAddressText({o, 0, o, o}), digits + ".0." + digits + "." + digits);
  }
}

// All cells but the name and the account address are fixed, so the edit tests can predict every
// cell.
SmallZone Zone(std::string name, std::string acc) {
  return {{std::move(name), "魔域", std::move(acc), "127.0.0.1:1", "127.0.0.1:2", "150", "1.2.3.4"}};
}

TEST(BigZone, EditsReplaceOneCellAndKeepTheRest) {
  BigZone bigZone("大区", {Zone("一区", "10.0.0.1:9958"), Zone("二区", "10.0.0.2:9958")});
  bigZone.SetCell(0, kZoneName, "区");                           // shorter: in place
  bigZone.SetCell(1, kZoneName, "第二个区的新名字");             // longer: appended
  bigZone.SetCell(0, kServerName, "");
  bigZone.SetCell(1, kAccAddress, bigZone.Cell(1, kZoneName));   // a view of its own cell
  bigZone.SetCell(0, kAccAddress, bigZone.Cell(0, kAccAddress).substr(3));  // overlapping

  SmallZone first = Zone("区", "0.0.1:9958");
  first.cells[kServerName] = "";
  const SmallZone second = Zone("第二个区的新名字", "第二个区的新名字");
  EXPECT_EQ(bigZone.SmallZones(), (std::vector<SmallZone>{first, second}));
  // Equal to a big zone built afresh with the same cells, whatever the buffer holds.
  EXPECT_EQ(bigZone, BigZone("大区", {first, second}));
  EXPECT_NE(bigZone, BigZone("大区", {first}));
  EXPECT_NE(bigZone, BigZone("小区", {first, second}));
}

TEST(BigZone, LongEditingKeepsEveryCell) {
  // Many growing edits leave most of the buffer unused, which makes it be rebuilt.
  BigZone bigZone("大区", {Zone("a", "1"), Zone("b", "2"), Zone("c", "3")});
  std::string grown;
  for (int round = 0; round < 300; ++round) {
    grown += static_cast<char>('a' + round % 26);
    bigZone.SetCell(static_cast<std::size_t>(round % 3), kAddress2, grown);
    // Removing b and then adding d leaves the order a, c, d, so later edits go to the new
    // positions.
    if (round == 150) bigZone.RemoveSmallZone(1);
    if (round == 151) bigZone.AddSmallZone(Zone("d", "4"));
  }
  ASSERT_EQ(bigZone.SmallZoneCount(), 3u);
  EXPECT_EQ(bigZone.Cell(0, kZoneName), "a");
  EXPECT_EQ(bigZone.Cell(1, kZoneName), "c");
  EXPECT_EQ(bigZone.Cell(2, kZoneName), "d");
  EXPECT_EQ(bigZone.Cell(2, kAccAddress), "4");
  // Round 299 wrote all 300 characters to zone 299 % 3 = 2, and round 298 wrote the first 299 to
  // zone 1.
  EXPECT_EQ(bigZone.Cell(299 % 3, kAddress2), grown);
  EXPECT_EQ(bigZone.Cell(298 % 3, kAddress2), grown.substr(0, 299));
  // A cell that was never edited keeps its value through every rebuild.
  EXPECT_EQ(bigZone.Cell(1, kExtraAddress), "1.2.3.4");
}

}  // namespace
}  // namespace velkarn
