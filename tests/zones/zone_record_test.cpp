/*
 * Checks the kZoneRecordKeys table: its key names come in the order the editor writes them to the
 * registry, and each entry's member pointer reaches the ZoneRecord field for that key.
 */
#include "zones/zone_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkarn {
namespace {

TEST(ZoneRecordKeys, NamesFollowTheEditorsWriteOrder) {
  // The same order as the keys in the Add test's expected DirSet.ini.
  const std::vector<std::string_view> expected = {
      "ServerName", "Dir",       "AccPort",   "MsgPort",   "PointPort",  "SqlDBIp",
      "SqlDBPort",  "SqlDBUser", "SqlDBPass", "SqlDBName", "AccServer",  "MsgServer",
      "NpcServer",  "AppMonitor", "EnabledDouble", "RunGateIcoIndex"};
  std::vector<std::string_view> names;
  for (const auto& key : kZoneRecordKeys) names.push_back(key.name);
  EXPECT_EQ(names, expected);
}

TEST(ZoneRecordKeys, EachKeyFillsItsOwnField) {
  ZoneRecord record;
  // Writes each key's name through its member pointer. If two keys shared a field, one name would
  // overwrite the other and a check below would fail.
  for (const auto& key : kZoneRecordKeys) record.*key.field = std::string(key.name);
  EXPECT_EQ(record.serverName, "ServerName");
  EXPECT_EQ(record.dir, "Dir");
  EXPECT_EQ(record.accPort, "AccPort");
  EXPECT_EQ(record.msgPort, "MsgPort");
  EXPECT_EQ(record.pointPort, "PointPort");
  EXPECT_EQ(record.sqlDbIp, "SqlDBIp");
  EXPECT_EQ(record.sqlDbPort, "SqlDBPort");
  EXPECT_EQ(record.sqlDbUser, "SqlDBUser");
  EXPECT_EQ(record.sqlDbPass, "SqlDBPass");
  EXPECT_EQ(record.sqlDbName, "SqlDBName");
  EXPECT_EQ(record.accServer, "AccServer");
  EXPECT_EQ(record.msgServer, "MsgServer");
  EXPECT_EQ(record.npcServer, "NpcServer");
  EXPECT_EQ(record.appMonitor, "AppMonitor");
  EXPECT_EQ(record.enabledDouble, "EnabledDouble");
  EXPECT_EQ(record.runGateIcoIndex, "RunGateIcoIndex");
}

}  // namespace
}  // namespace velkarn
