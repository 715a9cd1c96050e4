/*
 * Checks GameServerCfgLine, which joins seven fields of 600, a 1 and five database values with
 * single blanks and no trimming. It also checks GameServerCfgContent, which takes those values
 * from the zone record through FakeZoneConfigInputs.
 */
#include "zoneconfig/gameserver_cfg.h"

#include <gtest/gtest.h>

#include "fake_zone_config_inputs.h"

namespace velkarn {
namespace {

TEST(GameServerCfg, OneLineOfThirteenBlankSeparatedFields) {
  struct Case {
    const char* what;
    std::string_view ip, user, pass, name, port;
    std::string_view expected;
  } cases[] = {
      {"all values", "127.0.0.1", "test", "vjrx", "top1", "3306",
       "600 600 600 600 600 600 600 1 127.0.0.1 test vjrx top1 3306"},
      {"empty password leaves two blanks", "127.0.0.1", "test", "", "top1", "3306",
       "600 600 600 600 600 600 600 1 127.0.0.1 test  top1 3306"},
      {"values kept untrimmed", " 127.0.0.1", "用户", "密 码", "top1", "3306 ",
       "600 600 600 600 600 600 600 1  127.0.0.1 用户 密 码 top1 3306 "},
      {"all empty", "", "", "", "", "", "600 600 600 600 600 600 600 1     "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GameServerCfgLine(c.ip, c.user, c.pass, c.name, c.port), c.expected);
  }
}

// SqlDBPass is absent, so ZoneValue returns empty and the line has two blanks between user and
// name. ServerName is in the record but never reaches the output.
TEST(GameServerCfg, ContentTakesTheZonesDatabaseKeys) {
  FakeZoneConfigInputs inputs;
  inputs.record = {{"SqlDBIp", "10.0.0.2"}, {"SqlDBUser", "root"},  {"SqlDBName", "top7"},
                   {"SqlDBPort", "3307"},   {"ServerName", "魔域"}};
  EXPECT_EQ(GameServerCfgContent(inputs),
            "600 600 600 600 600 600 600 1 10.0.0.2 root  top7 3307");
}

}  // namespace
}  // namespace velkarn
