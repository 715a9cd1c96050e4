/*
 * Tests cover the Server.dat codec: ApplyFieldMask, SaveServerList and LoadServerList. The file
 * has no header. Each edition is a block of one 4-byte little-endian big-zone count. Each big zone
 * is an ordinal, a length-prefixed masked name and a small-zone count. Each small zone is an
 * ordinal, five masked texts, a number and four address octets. Loading appends editions to the
 * list and labels them. It reports progress, and on damage it stops at the 1-based position of the
 * first bad field and keeps what came before. LoadAlone makes every load also prove that the kept
 * list saves and loads back the same.
 */
#include "clienttools/server_list_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "clienttools/server_dat_bytes.h"

namespace velkarn {
namespace {

using testing::FileBytes;

// The third to fifth cells are fixed texts, and number and address go into the last two cells. The
// order the texts are written to the file is set by SmallZoneRecord, not by this cell order.
SmallZone Zone(std::string name, std::string server, std::string number, std::string address) {
  return SmallZone{{std::move(name), std::move(server), "127.0.0.1:9958", "10.0.0.2:9958",
                    "", std::move(number), std::move(address)}};
}

// Loads `data` into a new list and checks that the list saves to a file that loads back
// as the same list, undamaged.
ServerList LoadAlone(std::string_view data, ServerListLoadResult* result = nullptr) {
  ServerList list;
  ServerListLoadResult loaded = LoadServerList(data, list);
  ServerList again;
  const ServerListLoadResult reloaded = LoadServerList(SaveServerList(list), again);
  EXPECT_EQ(again, list);
  EXPECT_EQ(reloaded.damagePosition, 0u);
  if (result) *result = std::move(loaded);
  return list;
}

// This prints upper-case hex pairs split by single blanks, for example "96 00", so expected bytes
// can be written out and read.
std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    if (!hex.empty()) hex += ' ';
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// The mask is an XOR with a 14-byte key that starts again at every 14th byte. Masking zero bytes
// therefore gives the key bytes themselves, and masking twice gives back the input at the same
// length.
TEST(ApplyFieldMask, XorsWithTheKeyRestartingEvery14Bytes) {
  EXPECT_EQ(ApplyFieldMask(""), "");
  EXPECT_EQ(ApplyFieldMask(std::string(14, '\0')), FieldMaskKey);
  EXPECT_EQ(ApplyFieldMask(std::string(16, '\0')),
            std::string(FieldMaskKey) + std::string(FieldMaskKey.substr(0, 2)));
  const std::string text = "魔域 server list, longer than the key";
  EXPECT_NE(ApplyFieldMask(text), text);
  EXPECT_EQ(ApplyFieldMask(ApplyFieldMask(text)), text);
  EXPECT_EQ(ApplyFieldMask(text).size(), text.size());
}

// This is twelve 4-byte fields: big-zone count 1, ordinal 1, name length 0, small-zone count 1,
// small ordinal 1, five empty texts, number 0x96 = 150 and address 0.0.0.0. No edition count is
// written.
TEST(SaveServerList, WorkedExampleOf48Bytes) {
  ServerList list;
  list.editions.push_back({{BigZone{"", {SmallZone{{"", "", "", "", "", "150", "0.0.0.0"}}}}}});
  const std::string bytes = SaveServerList(list);
  EXPECT_EQ(Hex(bytes),
            "01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 96 00 00 00 00 00 00 00");
  ServerList loaded;
  const ServerListLoadResult result = LoadServerList(bytes, loaded);
  EXPECT_EQ(loaded, list);
  EXPECT_EQ(result.damagePosition, 0u);
}

// An empty list writes nothing. One empty edition is just its zero count. A nameless big zone with
// no small zones takes 16 bytes: count, ordinal, name length 0 and small-zone count 0.
TEST(SaveServerList, EmptyRecordsAndEmptyList) {
  EXPECT_EQ(SaveServerList(ServerList{}), "");
  ServerList list;
  list.editions.resize(1);
  EXPECT_EQ(Hex(SaveServerList(list)), "00 00 00 00");
  list.editions[0].bigZones.push_back({"", {}});
  EXPECT_EQ(Hex(SaveServerList(list)), "01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00");
}

// The length counts bytes, not characters, so two GBK characters give 4. Bytes 8 to 11 are the
// name length, after the count and the ordinal.
TEST(SaveServerList, TwoCharacterGbkNameHasLength4) {
  const std::string name = "魔域";
  ASSERT_EQ(name.size(), 4u);  // GBK, not UTF-8
  ServerList list;
  list.editions.push_back({{BigZone{name, {}}}});
  const std::string bytes = SaveServerList(list);
  EXPECT_EQ(bytes, FileBytes().Number(1).Number(1).Number(4).Raw(ApplyFieldMask(name)).Number(0).str());
  EXPECT_EQ(Hex(bytes.substr(8, 4)), "04 00 00 00");
}

// Six records with arbitrary ordinals load without damage. Saving writes new ordinals from each
// record's 1-based place within its parent and keeps every other byte.
TEST(ServerListCodec, ReadThenWriteKeepsTheBytesButRenumbersOrdinals) {
  const SmallZone a = Zone("魔域一区", "魔域", "150", "192.168.1.10");
  const SmallZone b = Zone("二区 B", "", "-5", "0.0.0.0");
  const SmallZone c = Zone("", "服", "2147483647", "255.0.255.1");
  // The ordinals of the six records, in file order.
  const auto file = [&](const std::array<std::int32_t, 6>& o) {
    FileBytes bytes;
    bytes.Number(2)                                               // edition 1: two big zones
        .Number(o[0]).Text("大区甲").Number(2)                    // big zone 1
        .SmallZoneRecord(o[1], a, 150, {192, 168, 1, 10})
        .SmallZoneRecord(o[2], b, -5, {0, 0, 0, 0})
        .Number(o[3]).Text("").Number(0)                          // big zone 2, empty
        .Number(0)                                                // edition 2: none
        .Number(1)                                                // edition 3
        .Number(o[4]).Text("a name longer than the fourteen-byte key").Number(1)
        .SmallZoneRecord(o[5], c, 2147483647, {255, 0, 255, 1});
    return bytes.str();
  };
  ServerListLoadResult result;
  // Negative, zero and maximal ordinals all load, which shows ordinals are never checked.
  const ServerList list = LoadAlone(file({7, -3, 0, 99, 0x7FFFFFFF, -1}), &result);
  EXPECT_EQ(result.damagePosition, 0u);
  ASSERT_EQ(list.editions.size(), 3u);
  ASSERT_EQ(list.editions[0].bigZones.size(), 2u);
  EXPECT_EQ(list.editions[0].bigZones[0].name, "大区甲");
  EXPECT_EQ(list.editions[0].bigZones[0].SmallZones(), (std::vector<SmallZone>{a, b}));
  EXPECT_TRUE(list.editions[1].bigZones.empty());
  EXPECT_EQ(list.editions[2].bigZones[0].SmallZones(), std::vector<SmallZone>{c});
  // Ordinals written from positions: big zones 1, 2 and 1; small zones 1, 2 and 1.
  EXPECT_EQ(SaveServerList(list), file({1, 1, 2, 2, 1, 1}));
}

// The number cell is written as the leading integer: "0150" becomes 150, "abc" becomes 0, and "
// -12.7x" skips the blank and stops at the dot, giving -12. The address keeps four parts, each
// taken modulo 256 (300 becomes 44). Extra parts are dropped and missing ones become 0. Reading
// back gives the tidied text.
TEST(ServerListCodec, CellsSixAndSevenAreNormalisedOnWriting) {
  struct Case {
    std::string number, address;
    std::int32_t storedNumber;
    std::array<std::uint8_t, 4> storedOctets;
    std::string readNumber, readAddress;
  } cases[] = {
      {"150", "010.0.0.1", 150, {10, 0, 0, 1}, "150", "10.0.0.1"},
      {"0150", "192.168.1.300", 150, {192, 168, 1, 44}, "150", "192.168.1.44"},
      {"abc", "1.2.3.4.5", 0, {1, 2, 3, 4}, "0", "1.2.3.4"},
      {" -12.7x", "10.0.1", -12, {10, 0, 1, 0}, "-12", "10.0.1.0"},
      {"", "", 0, {0, 0, 0, 0}, "0", "0.0.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number + " / " + c.address);
    const SmallZone typed = Zone("区", "服", c.number, c.address);
    ServerList list;
    list.editions.push_back({{BigZone{"大", {typed}}}});
    const std::string bytes = SaveServerList(list);
    EXPECT_EQ(bytes, FileBytes().Number(1).Number(1).Text("大").Number(1)
                         .SmallZoneRecord(1, typed, c.storedNumber, c.storedOctets).str());
    ServerList read;
    LoadServerList(bytes, read);
    ASSERT_EQ(read.editions.size(), 1u);
    const SmallZone zone = read.editions[0].bigZones[0].SmallZoneAt(0);
    EXPECT_EQ(zone.cells[kExtraNumber], c.readNumber);
    EXPECT_EQ(zone.cells[kExtraAddress], c.readAddress);
  }
}

// Even empty data counts as one edition. It gets the first edition label, position 1 and no
// damage.
TEST(LoadServerList, EmptyFileIsOneEmptyEdition) {
  ServerList list;
  const ServerListLoadResult result = LoadServerList("", list);
  ASSERT_EQ(list.editions.size(), 1u);
  EXPECT_TRUE(list.editions[0].bigZones.empty());
  ASSERT_EQ(result.editions.size(), 1u);
  EXPECT_EQ(result.editions[0].label, "正式版");
  EXPECT_EQ(result.editions[0].position, 1u);
  EXPECT_EQ(result.damagePosition, 0u);
}

// 24 zero bytes are six empty blocks at offsets 1, 5, 9 and so on. The first five get fixed names
// and the sixth gets a position label.
TEST(LoadServerList, SixBlocksGiveFiveNamesAndAPosition) {
  ServerList list;
  const ServerListLoadResult result = LoadServerList(std::string(24, '\0'), list);
  EXPECT_EQ(list.editions.size(), 6u);
  EXPECT_EQ(result.damagePosition, 0u);
  const char* labels[] = {"正式版", "怀旧版", "掉钱版", "腾讯版", "BOSS版", "位置：21"};
  ASSERT_EQ(result.editions.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(result.editions[i].label, labels[i]);
    EXPECT_EQ(result.editions[i].position, 1 + 4 * i);
  }
}

// Labels follow each edition's index in the list after appending: the 6th and 7th both lie past
// the five names. Their positions, 1 and 5, are offsets in the new data and not in the list.
TEST(LoadServerList, AppendsToTheListAndLabelsByTheNewSize) {
  ServerList list;
  list.editions.resize(5);
  const ServerListLoadResult result = LoadServerList(std::string(8, '\0'), list);
  EXPECT_EQ(list.editions.size(), 7u);
  ASSERT_EQ(result.editions.size(), 2u);
  EXPECT_EQ(result.editions[0].label, "位置：1");
  EXPECT_EQ(result.editions[1].label, "位置：5");
}

// Progress is reported once per big zone, as the whole percent of that edition done. 1 of 3 gives
// 33 and 2 of 3 gives 66. Saving and loading report the same sequence.
TEST(ServerListCodec, ProgressAfterEachBigZoneOfEachEdition) {
  ServerList list;
  list.editions.resize(2);
  list.editions[0].bigZones.resize(4);
  list.editions[1].bigZones.resize(3);
  list.editions[1].bigZones[1].AddSmallZone(Zone("a", "b", "1", "1.1.1.1"));
  std::vector<int> saved, loaded;
  const std::string bytes = SaveServerList(list, [&](int percent) { saved.push_back(percent); });
  ServerList read;
  LoadServerList(bytes, read, [&](int percent) { loaded.push_back(percent); });
  const std::vector<int> expected = {25, 50, 75, 100, 33, 66, 100};
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(loaded, expected);
}

// Damaged files: loading stops at the first field that cannot be right, reports where it
// begins, and keeps what lies before it.
TEST(LoadServerList, DamagedFilesReportThePositionAndKeepTheRest) {
  // A small-zone record is at least 32 bytes: ordinal 4, five empty length fields 20, number 4 and
  // octets 4.
  const std::string emptyZone = FileBytes().EmptySmallZoneRecord().str();
  ASSERT_EQ(emptyZone.size(), 32u);
  const SmallZone named = Zone("小区", "服务器", "150", "1.2.3.4");
  const std::string namedZone = FileBytes().SmallZoneRecord(1, named, 150, {1, 2, 3, 4}).str();
  struct Case {
    const char* what;
    std::string data;
    // damage is the 1-based offset of the first byte of the bad field, or 0 for none. A count is
    // refused when the bytes left could not hold that many smallest records: 12 bytes per big
    // zone, so 23 left for 2 fails and 24 passes, and 32 bytes per small zone. A refused count
    // keeps none of its records. A cut small zone is dropped but its big zone is kept. One stray
    // byte after a whole block adds no edition, while two or three add an empty one. Wrong
    // ordinals are not damage.
    std::size_t damage, editions, bigZones, smallZones;
  } cases[] = {
      {"a count cut short", "\x01\x00", 1, 1, 0, 0},
      {"three bytes", std::string(3, '\0'), 1, 1, 0, 0},
      {"negative big-zone count", FileBytes().Number(-1).Raw(std::string(40, '\0')).str(), 1, 1, 0, 0},
      {"huge big-zone count", FileBytes().Number(0x7FFFFFFF).Raw(std::string(99, '\0')).str(), 1, 1, 0, 0},
      {"big-zone count one more than the rest could hold",
       FileBytes().Number(2).Number(1).Text("").Number(0).Raw(std::string(11, '\0')).str(), 1, 1, 0, 0},
      {"big-zone count exactly what the rest could hold",
       FileBytes().Number(2).Number(1).Text("").Number(0).Number(2).Text("").Number(0).str(), 0, 1, 2, 0},
      {"negative name length", FileBytes().Number(1).Number(1).Number(-1).Number(0).str(), 9, 1, 0, 0},
      {"name length past the end", FileBytes().Number(1).Number(1).Number(5).Raw("abcd").str(), 9, 1, 0, 0},
      {"name length most negative",
       FileBytes().Number(1).Number(1).Number(-2147483647 - 1).Number(0).str(), 9, 1, 0, 0},
      {"big-zone header cut after the name", FileBytes().Number(1).Number(1).Text("abcd").Raw(std::string(2, '\0')).str(),
       17, 1, 0, 0},
      {"negative small-zone count", FileBytes().Number(1).Number(1).Text("").Number(-1).Raw(emptyZone).str(),
       13, 1, 0, 0},
      {"huge small-zone count", FileBytes().Number(1).Number(1).Text("").Number(1000).Raw(emptyZone).str(),
       13, 1, 0, 0},
      {"small-zone count one more than the rest could hold",
       FileBytes().Number(1).Number(1).Text("").Number(2).Raw(emptyZone).Raw(std::string(31, '\0')).str(),
       13, 1, 0, 0},
      {"small zone cut in its address",  // 16 + 32 bytes, then the named zone's 52 + 4 + 2
       FileBytes().Number(1).Number(1).Text("").Number(2).Raw(emptyZone)
           .Raw(namedZone.substr(0, namedZone.size() - 2)).str(),
       16 + 32 + namedZone.size() - 4 + 1, 1, 1, 1},
      {"small zone cut in its number",
       FileBytes().Number(1).Number(1).Text("").Number(2).Raw(emptyZone)
           .Raw(namedZone.substr(0, namedZone.size() - 6)).str(),
       16 + 32 + namedZone.size() - 8 + 1, 1, 1, 1},
      {"negative fourth string length",
       FileBytes().Number(1).Number(1).Text("").Number(1).Number(1).Text("a").Text("b").Text("c")
           .Number(-4).Raw(std::string(20, '\0')).str(),
       16 + 4 + 15 + 1, 1, 1, 0},
      {"string length past the end by one",
       FileBytes().Number(1).Number(1).Text("").Number(1).Number(1).Number(25).Raw(std::string(24, 'x')).str(),
       21, 1, 1, 0},
      {"one byte alone", "\x05", 1, 1, 0, 0},
      {"two bytes after a whole block", FileBytes().Number(0).Raw("\x01\x02").str(), 5, 2, 0, 0},
      {"one byte after a whole block", FileBytes().Number(0).Raw("\x07").str(), 5, 1, 0, 0},
      {"three bytes after a whole block", FileBytes().Number(0).Raw(std::string("\x01\x00\x00", 3)).str(), 5, 2, 0, 0},
      {"second edition damaged keeps the first",
       FileBytes().Number(1).Number(1).Text("甲").Number(1).Raw(namedZone).Number(-5).str(),
       16 + 2 + namedZone.size() + 1, 2, 1, 1},
      {"wrong ordinals are no damage",
       FileBytes().Number(1).Number(-7).Text("").Number(1).Number(0x7FFFFFFF)
           .Raw(emptyZone.substr(4)).str(),
       0, 1, 1, 1},
  };
  // bigZones and smallZones are totals over every kept edition, compared with each case's expected
  // counts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ServerListLoadResult result;
    const ServerList list = LoadAlone(c.data, &result);
    EXPECT_EQ(result.damagePosition, c.damage);
    EXPECT_EQ(list.editions.size(), c.editions);
    EXPECT_EQ(result.editions.size(), c.editions);
    std::size_t bigZones = 0, smallZones = 0;
    for (const ServerListEdition& edition : list.editions) {
      bigZones += edition.bigZones.size();
      for (const BigZone& bigZone : edition.bigZones) smallZones += bigZone.SmallZoneCount();
    }
    EXPECT_EQ(bigZones, c.bigZones);
    EXPECT_EQ(smallZones, c.smallZones);
  }
}

// The count of 3 passes, since 96 bytes follow it. The second record's first text claims 60 bytes
// with only 56 left, so damage is at 16 + 32 + 4 + 1 = 53. The one whole record is kept, and the
// room reserved for three is shrunk back to capacity 1.
TEST(LoadServerList, RoomReservedForAFalseCountIsGivenBack) {
  // Three small zones announced and room for three minimal records, but the second is cut.
  const std::string data = FileBytes().Number(1).Number(1).Text("").Number(3)
                               .EmptySmallZoneRecord().Number(1).Number(60)
                               .Raw(std::string(56, '\0')).str();
  ServerList list;
  EXPECT_EQ(LoadServerList(data, list).damagePosition, 16 + 32 + 4 + 1u);
  ASSERT_EQ(list.editions.size(), 1u);
  ASSERT_EQ(list.editions[0].bigZones.size(), 1u);
  const std::vector<SmallZone> zones = list.editions[0].bigZones[0].SmallZones();
  EXPECT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones.capacity(), 1u);
}

// Every cut of a file loads: the damage lies within what is left, nothing read before it
// is lost, and a cut at a block's end is no damage.
TEST(LoadServerList, EveryTruncationLoadsWhatWasBeforeTheCut) {
  // There are three editions, the middle one empty, so cuts fall inside big zones, small zones,
  // texts and the bare count of the empty edition.
  ServerList full;
  full.editions.resize(3);
  full.editions[0].bigZones = {BigZone{"甲", {Zone("一", "服", "1", "1.1.1.1"), Zone("二", "", "2", "2.2.2.2")}},
                               BigZone{"乙", {}}};
  full.editions[2].bigZones = {BigZone{"丙", {Zone("三", "服务器三", "3", "3.3.3.3")}}};
  const std::string bytes = SaveServerList(full);
  // firstEnd is the byte size of the first edition alone. secondEnd adds the empty second
  // edition's 4-byte zero count. Cutting exactly there ends a whole block, so there is no damage.
  const std::size_t firstEnd = SaveServerList(ServerList{{full.editions[0]}}).size();
  const std::size_t secondEnd = firstEnd + 4;
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    ServerListLoadResult result;
    const ServerList list = LoadAlone(std::string_view(bytes).substr(0, cut), &result);
    if (cut == firstEnd || cut == secondEnd) {
      EXPECT_EQ(result.damagePosition, 0u);
    } else {
      EXPECT_GE(result.damagePosition, 1u);
      EXPECT_LE(result.damagePosition, cut + 1);  // cut + 1: the data ends before a field
    }
    // What was kept is the start of the full list.
    ASSERT_LE(list.editions.size(), full.editions.size());
    for (std::size_t e = 0; e < list.editions.size(); ++e) {
      const auto& kept = list.editions[e].bigZones;
      const auto& all = full.editions[e].bigZones;
      ASSERT_LE(kept.size(), all.size());
      for (std::size_t b = 0; b < kept.size(); ++b) {
        EXPECT_EQ(kept[b].name, all[b].name);
        ASSERT_LE(kept[b].SmallZoneCount(), all[b].SmallZoneCount());
        for (std::size_t s = 0; s < kept[b].SmallZoneCount(); ++s)
          EXPECT_EQ(kept[b].SmallZoneAt(s), all[b].SmallZoneAt(s));
      }
    }
  }
  // The uncut bytes must load with no damage and equal the full list.
  ServerList whole;
  EXPECT_EQ(LoadServerList(bytes, whole).damagePosition, 0u);
  EXPECT_EQ(whole, full);
}

}  // namespace
}  // namespace velkarn
