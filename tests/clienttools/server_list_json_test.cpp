/*
 * Checks the JSON form of a server list. ServerListToJson writes editions, big zones and small
 * zones as named fields indented by two, and writes any cell the GBK transcoder can't turn into
 * text as a {"bytes": hex} object. ServerListFromJson reads that form back. It gives either a
 * list, or an error naming the path of the offending field or the line and column of bad JSON. The
 * round trip starts from Server.dat bytes built with FileBytes, loads them, goes to JSON and back,
 * and must save exactly the same bytes.
 */
#include "clienttools/server_list_json.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "clienttools/gbk_test_transcoder.h"
#include "clienttools/server_dat_bytes.h"
#include "clienttools/server_list_codec.h"

namespace velkarn {
namespace {

using testing::FileBytes;
using testing::GbkTestTranscoder;

// UTF-8 bytes of a u8 literal (plain literals are compiled to GBK).
std::string Utf8(std::u8string_view text) {
  // Copies the char8_t bytes into a std::string without recoding, so the reader gets UTF-8 input
  // as an operator's file would hold it; the size comes from the view, so no byte is dropped.
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// Fixes address1 and leaves address2 empty, so each test varies only five cells; the cell order is
// name, server name, account address, address1, address2, extra number, extra address, as the JSON
// below shows.
SmallZone Zone(std::string name, std::string server, std::string account, std::string number,
               std::string address) {
  return SmallZone{{std::move(name), std::move(server), std::move(account), "10.0.0.2:9958", "",
                    std::move(number), std::move(address)}};
}

TEST(ServerListToJson, NamedFieldsIndentedByTwoAndBytesInHexWhenNotGbk) {
  ServerList list;
  // The second big zone's name is 0x81 followed by a space, which the transcoder can't read as
  // GBK, so it must come out as hex bytes; the second, empty edition must come out as an empty
  // bigZones array.
  list.editions.push_back(
      {{BigZone{"电信区", {Zone("魔域一区", "魔域", "127.0.0.1:9958", "150", "192.168.1.10")}},
        BigZone{"\x81\x20", {}}}});
  list.editions.emplace_back();
  EXPECT_EQ(ServerListToJson(list, GbkTestTranscoder()), Utf8(u8R"({
  "editions": [
    {
      "bigZones": [
        {
          "name": "电信区",
          "smallZones": [
            {
              "name": "魔域一区",
              "serverName": "魔域",
              "accountAddress": "127.0.0.1:9958",
              "address1": "10.0.0.2:9958",
              "address2": "",
              "extraNumber": "150",
              "extraAddress": "192.168.1.10"
            }
          ]
        },
        {
          "name": {
            "bytes": "8120"
          },
          "smallZones": []
        }
      ]
    },
    {
      "bigZones": []
    }
  ]
}
)"));
  // An empty list still writes the editions field, as an empty array, and the text ends with a
  // newline.
  EXPECT_EQ(ServerListToJson(ServerList{}, GbkTestTranscoder()), "{\n  \"editions\": []\n}\n");
}

// Each of these files loads undamaged; its ordinals are positions (the model renumbers
// them on saving) and it is not empty (an empty file loads as one empty edition).
TEST(ServerListJson, FileToJsonAndBackGivesTheSameBytes) {
  const SmallZone chinese = Zone("魔域一区", "魔域", "127.0.0.1:9958", "150", "192.168.1.10");
  // These cells hold bytes that are not whole GBK characters, a lone 0x80 and a trailing 0xC4, and
  // both ends of the int32 range.
  const SmallZone odd = Zone("\x81\x20" "abc", "魔域\xC4", "\x80", "-2147483648", "255.0.255.1");
  // These cells hold the bytes ApplyFieldMask makes, an embedded NUL, a newline, a quote, a
  // backslash and 0xFF 0xFE 0x7F, so the JSON must carry them through escapes or hex.
  const SmallZone masked = Zone(ApplyFieldMask("wrong key"), std::string("a\0b\n\"\\", 6),
                                "\xFF\xFE\x7F", "2147483647", "0.0.0.0");
  // The second file mixes the three zones above, a one-byte name 0xA1 that is an incomplete GBK
  // character, an empty part and a long name, and each must survive byte for byte.
  const std::string files[] = {
      FileBytes().Number(0).str(),
      FileBytes()
          .Number(2)
          .Number(1).Text("大区甲").Number(3)
          .SmallZoneRecord(1, chinese, 150, {192, 168, 1, 10})
          .SmallZoneRecord(2, odd, -2147483647 - 1, {255, 0, 255, 1})
          .SmallZoneRecord(3, masked, 2147483647, {0, 0, 0, 0})
          .Number(2).Text("\xA1").Number(0)
          .Number(0)
          .Number(1)
          .Number(1).Text("a name longer than the fourteen-byte key").Number(1)
          .SmallZoneRecord(1, chinese, 150, {192, 168, 1, 10})
          .str(),
  };
  const TextTranscoder transcoder = GbkTestTranscoder();
  for (const std::string& file : files) {
    SCOPED_TRACE(file.size());
    ServerList loaded;
    // A nonzero damagePosition would mean the built bytes don't load cleanly, and the comparisons
    // below would prove nothing.
    ASSERT_EQ(LoadServerList(file, loaded).damagePosition, 0u);
    const std::string json = ServerListToJson(loaded, transcoder);
    const ParsedServerListJson parsed = ServerListFromJson(json, transcoder);
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.list.has_value());
    EXPECT_EQ(*parsed.list, loaded);
    // Equal models alone are not enough: saving must reproduce the input bytes, which shows the
    // JSON kept every byte of every cell.
    EXPECT_EQ(SaveServerList(*parsed.list), file);
  }
}

TEST(ServerListFromJson, ReadsWhatAnOperatorWrites) {
  const ParsedServerListJson parsed = ServerListFromJson(Utf8(u8R"(
    {"editions": [{"bigZones": [{"smallZones": [
      {"extraAddress": "1.2.3.4", "extraNumber": "7", "address2": "", "address1": "",
       "accountAddress": "127.0.0.1:9958", "serverName": {"bytes": "C4A7"},
       "name": "二区 \u00b7 \u0000"}], "name": "网通"}]}]})"),
                                                         GbkTestTranscoder());
  ASSERT_EQ(parsed.error, "");
  const SmallZone zone{
      {std::string("二区 · \0", 9), "\xC4\xA7", "127.0.0.1:9958", "", "", "7", "1.2.3.4"}};
  ServerList expected;
  expected.editions.push_back({{BigZone{"网通", {zone}}}});
  EXPECT_EQ(parsed.list, expected);
}

// Each case makes one mistake, and the error must name the JSON path down to it, with indexes
// counted from zero.
TEST(ServerListFromJson, BadJsonGivesWhereAndWhy) {
  // A document of one edition with one big zone of three small zones, the second
  // small zone being `second`.
  const auto withSmallZone = [](std::string_view second) {
    // A complete small zone placed first and last, so only the middle one can cause the error, and
    // the path must say smallZones[1].
    const std::string zone =
        R"({"name": "a", "serverName": "", "accountAddress": "", "address1": "",)"
        R"( "address2": "", "extraNumber": "0", "extraAddress": "0.0.0.0"})";
    return R"({"editions": [{"bigZones": [{"name": "", "smallZones": [)" + zone + ", " +
           std::string(second) + ", " + zone + "]}]}]}";
  };
  // A big zone with no small zones whose name is the raw JSON given, so each case varies only that
  // value.
  const auto withName = [&](std::string_view name) {
    return R"({"editions": [{"bigZones": [{"name": )" + std::string(name) +
           R"(, "smallZones": []}]}]})";
  };
  const std::string zoneAt = "editions[0].bigZones[0].smallZones[1]";
  const std::string nameAt = "editions[0].bigZones[0].name";
  struct Case {
    std::string json;
    std::string error;
  } cases[] = {
      {"[]", "top level: expected an object"},
      {"{}", "editions: missing"},
      {R"({"editions": {}})", "editions: expected an array"},
      {R"({"editions": [], "version": 1})", "top level: unknown field \"version\""},
      {Utf8(u8R"({"editions": [], "区": 1})"), "top level: unknown field \"区\""},
      {R"({"editions": [5]})", "editions[0]: expected an object"},
      {R"({"editions": [{"bigZones": []}, {}]})", "editions[1].bigZones: missing"},
      {R"({"editions": [{"bigZones": [{"smallZones": []}]}]})", nameAt + ": missing"},
      {R"({"editions": [{"bigZones": [{"name": ""}]}]})",
       "editions[0].bigZones[0].smallZones: missing"},
      {withName("5"), nameAt + ": expected a string or {\"bytes\": \"<hex>\"}"},
      {withName("null"), nameAt + ": expected a string or {\"bytes\": \"<hex>\"}"},
      {withName(Utf8(u8R"("区😀")")), nameAt + ": has a character that GBK lacks"},
      {withName(R"({})"), nameAt + ".bytes: missing"},
      {withName(R"({"bytes": "abc"})"), nameAt + ".bytes: expected an even number of hex digits"},
      {withName(R"({"bytes": "zz"})"), nameAt + ".bytes: expected an even number of hex digits"},
      {withName(R"({"bytes": 12})"), nameAt + ".bytes: expected a string of hex digits"},
      {withName(R"({"bytes": "00", "text": "a"})"), nameAt + ": unknown field \"text\""},
      {withSmallZone("[]"), zoneAt + ": expected an object"},
      {withSmallZone(R"({"name": "a"})"), zoneAt + ".serverName: missing"},
      {withSmallZone(R"({"name": "a", "serverName": "", "accountAddress": "",)"
                     R"( "address1": "", "address2": "", "extraNumber": 0,)"
                     R"( "extraAddress": ""})"),
       zoneAt + ".extraNumber: expected a string or {\"bytes\": \"<hex>\"}"},
      {withSmallZone(R"({"name": "a", "port": 1})"), zoneAt + ": unknown field \"port\""},
  };
  const TextTranscoder transcoder = GbkTestTranscoder();
  // The cases also show that a number is refused even for the numeric extraNumber cell, that null
  // is refused, and that a non-hex digit gets the same message as an odd count of digits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const ParsedServerListJson parsed = ServerListFromJson(c.json, transcoder);
    EXPECT_EQ(parsed.error, c.error);
    // No failure, at any depth, leaves a partial list behind.
    EXPECT_FALSE(parsed.list.has_value());
  }
}

// Text that isn't well-formed JSON fails before any field is checked, with a one-based line and
// column; in "{\"editions\": []} x" the object takes 16 characters, then comes a space, so x is at
// column 18.
TEST(ServerListFromJson, TextThatIsNoJsonGivesLineAndColumn) {
  struct Case {
    std::string json;
    std::string errorStart;
  } cases[] = {
      {"", "parse error at line 1, column 1: "},
      {"{\"editions\": [\n  {\"bigZones\": []},\n", "parse error at line 3, column 1: "},
      {"{\"editions\": []} x", "parse error at line 1, column 18: "},
      // GBK where UTF-8 belongs: C4 A7 is valid UTF-8, F2 after D3 is not.
      {"{\"editions\": [{\"bigZones\": [{\"name\": \"\xC4\xA7\xD3\xF2\"",
       "parse error at line 1, column 42: "},
      {R"({"editions": [{"bigZones": [{"name": "\ud800"}]}]})",
       "parse error at line 1, column 45: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const ParsedServerListJson parsed = ServerListFromJson(c.json, GbkTestTranscoder());
    // Only the prefix is fixed; the loop below requires every byte of the whole message to be
    // below 0x80, so no GBK byte from the input can reach it.
    EXPECT_TRUE(parsed.error.starts_with(c.errorStart)) << parsed.error;
    EXPECT_FALSE(parsed.list.has_value());
    for (char byte : parsed.error)
      EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << "the error text is ASCII";
  }
}

}  // namespace
}  // namespace velkarn
