/*
 * Checks BuildShellRecord, which lays out a 16-byte address field, then server name, user name and
 * password at 16-byte steps, then the point port as four little-endian bytes. That makes 68 bytes
 * when nothing overflows. Values are trimmed of ASCII and full-width blanks, and each copies only
 * its own bytes at its offset onto zeros, so a later field overwrites what an earlier one spilled.
 * ShellRecordContent feeds it from the zone record.
 */
#include "zoneconfig/shell_record.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_zone_config_inputs.h"

namespace velkarn {
namespace {

using namespace std::string_literals;

std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

// The loopback text is 9 bytes, so 7 zeros fill its 16-byte field.
const std::string kAddressField = "127.0.0.1" + Zeros(7);
// 6000 is 0x1770, stored low byte first.
const std::string kPort6000 = "\x70\x17\x00\x00"s;

// Offsets traced: address at 0, server name at 16, user at 32, password at 48, port at 64. An
// 18-byte name reaches byte 33, so a 4-byte user name covers both spilled bytes and an empty one
// covers none. A 25-byte password reaches byte 72; the port covers 64 to 67, and bytes 68 to 72
// stay, giving 73 bytes.
TEST(ShellRecord, FieldsLaidInByteForByte) {
  struct Case {
    const char* what;
    std::string_view serverName, user, pass, pointPort;
    std::string expected;
  } cases[] = {
      {"short values are zero-filled", "魔域", "test", "vjrx", "6000",
       kAddressField + "魔域" + Zeros(12) + "test" + Zeros(12) + "vjrx" + Zeros(12) + kPort6000},
      {"ASCII and full-width blanks trimmed at both ends", " 魔域　", "　test ", "vjrx ",
       " 6000　", kAddressField + "魔域" + Zeros(12) + "test" + Zeros(12) + "vjrx" + Zeros(12) +
                      kPort6000},
      {"inner blanks kept", "魔 域", "te st", "vjrx", "6000",
       kAddressField + "魔 域" + Zeros(11) + "te st" + Zeros(11) + "vjrx" + Zeros(12) + kPort6000},
      {"16-byte server name fills its field without a zero", "一二三四五六七八", "test", "vjrx",
       "6000",
       kAddressField + "一二三四五六七八" + "test" + Zeros(12) + "vjrx" + Zeros(12) + kPort6000},
      {"18-byte server name overwritten by the user name", "一二三四五六七八九", "test", "vjrx",
       "6000",
       kAddressField + "一二三四五六七八" + "test" + Zeros(12) + "vjrx" + Zeros(12) + kPort6000},
      {"empty user name keeps the spilled bytes", "一二三四五六七八九", "", "vjrx", "6000",
       kAddressField + "一二三四五六七八九" + Zeros(14) + "vjrx" + Zeros(12) + kPort6000},
      // 九 is BE C5: a one-byte user name replaces only its first byte.
      {"one-byte user name overwrites one spilled byte", "一二三四五六七八九", "a", "vjrx", "6000",
       kAddressField + "一二三四五六七八" + "a\xC5" + Zeros(14) + "vjrx" + Zeros(12) + kPort6000},
      {"20-byte password is cut by the port", "魔域", "test", "abcdefghijklmnopqrst", "6000",
       kAddressField + "魔域" + Zeros(12) + "test" + Zeros(12) + "abcdefghijklmnop" + kPort6000},
      {"25-byte password grows the record", "魔域", "test", "abcdefghijklmnopqrstuvwxy", "6000",
       kAddressField + "魔域" + Zeros(12) + "test" + Zeros(12) + "abcdefghijklmnop" + kPort6000 +
           "uvwxy"},
      {"empty point port gives four zero bytes", "魔域", "test", "vjrx", "",
       kAddressField + "魔域" + Zeros(12) + "test" + Zeros(12) + "vjrx" + Zeros(12) + Zeros(4)},
      {"point port that is no number gives zero", "魔域", "test", "vjrx", "端口",
       kAddressField + "魔域" + Zeros(12) + "test" + Zeros(12) + "vjrx" + Zeros(12) + Zeros(4)},
      {"point port by its leading integer", "魔域", "test", "vjrx", "６０００x",
       kAddressField + "魔域" + Zeros(12) + "test" + Zeros(12) + "vjrx" + Zeros(12) + kPort6000},
      {"negative point port in two's complement", "魔域", "test", "vjrx", "-2",
       kAddressField + "魔域" + Zeros(12) + "test" + Zeros(12) + "vjrx" + Zeros(12) +
           "\xFE\xFF\xFF\xFF"},
      {"all values empty", "", "", "", "", kAddressField + Zeros(52)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BuildShellRecord(c.serverName, c.user, c.pass, c.pointPort), c.expected);
  }
}

// SqlDBName is in the record but goes unused. The size of 68 is four 16-byte fields plus the port.
TEST(ShellRecord, ContentTakesTheZonesKeys) {
  FakeZoneConfigInputs inputs;
  inputs.record = {{"ServerName", "魔域"}, {"SqlDBUser", "test"}, {"SqlDBPass", "vjrx"},
                   {"PointPort", "6000"},  {"SqlDBName", "top1"}};
  EXPECT_EQ(ShellRecordContent(inputs), BuildShellRecord("魔域", "test", "vjrx", "6000"));
  EXPECT_EQ(ShellRecordContent(inputs).size(), 68u);
}

TEST(ShellRecord, BothFilesInTheGameServerFolder) {
  EXPECT_EQ(kShellRecordFiles[0], "\\Gameserver\\shell.dat");
  EXPECT_EQ(kShellRecordFiles[1], "\\Gameserver\\shell.cfg");
}

}  // namespace
}  // namespace velkarn
