// The consistency check over what was read of the zones: two zones whose files agree with
// the registry give no finding; each planted fault gives its own findings and no others.

#include "zoneconfig/zone_consistency.h"

#include <gtest/gtest.h>

#include <functional>

#include "util/text_rules.h"

namespace velkarn {
namespace {

// "01" gives folder 01区, AccPort 7001, MsgPort 9001, PointPort 6001 and database top01 on port
// 3306; "10" gives 7010, 9010, 6010 and top10.
ZoneRecord Record(const std::string& number) {
  ZoneRecord record;
  record.dir = number + "区";
  record.accPort = "70" + number;
  record.msgPort = "90" + number;
  record.pointPort = "60" + number;
  record.sqlDbPort = "3306";
  record.sqlDbName = "top" + number;
  return record;
}

// The configuration files as the writers leave them for the record.
void WriteConfigFor(ZoneSnapshot& zone) {
  const ZoneRecord& r = zone.record;
  // Only the keys the checker compares are written, with the record's values.
  zone.configFiles["\\ACCServer\\config.ini"] = "[System]\r\nSERVER_TITLE=" + r.dir + "\r\nLOGINLISTENPORT=" +
                                               r.accPort + "\r\nMsgPort=" + r.msgPort + "\r\nPOINTLISTENPORT=" +
                                               r.pointPort + "\r\n";
  zone.configFiles["\\ACCServer\\account.ini"] = "[Account1]\r\nMSGPORT=" + r.msgPort + "\r\nAccountDB=" +
                                                r.sqlDbName + "\r\nAccountDBPort=" + r.sqlDbPort + "\r\n";
  zone.configFiles["\\Gameserver\\config.ini"] = "[GameServer]\r\nGAMESERVER_PORT=" + r.msgPort +
                                                "\r\n[Database]\r\nDB_NAME=" + r.sqlDbName + "\r\n";
  zone.configFiles["\\Gameserver\\shell.ini"] = "[Database]\r\nDB_DB=" + r.sqlDbName +
                                               "\r\n[AccountServer]\r\nACCOUNT_PORT=" + r.pointPort + "\r\n";
  // syconfig derives its list and patch ports from AccPort, so 7001 gives 7501 and 7801, and any
  // change to AccPort moves both.
  zone.configFiles["\\syconfig.ini"] = "[服务器配置]\r\nACC端口=" + r.accPort + "\r\n列表端口=" +
                                      std::to_string(TextToNumber(r.accPort) + 500) + "\r\n补包端口=" +
                                      std::to_string(TextToNumber(r.accPort) + 800) + "\r\n[数据库配置]\r\nmy_表=" +
                                      r.sqlDbName + "\r\n";
  // The program's port equals the registry MsgPort unless a case overrides it afterwards.
  zone.msgServerPort = static_cast<std::uint32_t>(TextToNumber(r.msgPort));
}

// Snapshots of the registered zones, plus the zone folder names the check compares them against.
struct Zones {
  std::vector<ZoneSnapshot> zones;
  std::vector<std::string> folders;
};

// Zones 1 and 10, deployed and in agreement with the registry, after `change`.
Zones TwoZones(const std::function<void(Zones&)>& change) {
  Zones z;
  for (const char* number : {"01", "10"}) {
    // Section 1 for "01" and 10 for "10", marked deployed; the folder is then renamed to the
    // section plus 区, giving 1区 and 10区.
    ZoneSnapshot zone{number[0] == '0' ? "1" : "10", Record(number), true};
    zone.record.dir = zone.section + "区";
    // Folders are listed before change runs, so a case that renames a zone's dir still leaves the
    // old folder listed.
    z.folders.push_back(zone.record.dir);
    z.zones.push_back(zone);
  }
  // change runs before the files are written, so a changed record yields files that agree with it.
  change(z);
  for (ZoneSnapshot& zone : z.zones) {
    // A zone whose change already set files, or whose folder is missing, keeps its files as they
    // are.
    if (zone.folderExists && zone.configFiles.empty()) WriteConfigFor(zone);
  }
  return z;
}

struct Case {
  const char* what;
  std::function<void(Zones&)> change;
  std::vector<std::string> texts;  // every finding's text, in order
};

TEST(ZoneConsistency, EachPlantedFaultGivesItsFindingsAndNoOthers) {
  const Case cases[] = {
      {"files in agreement", [](Zones&) {}, {}},
      {"two zones on one account port",
       [](Zones& z) { z.zones[1].record.accPort = "7001"; },
       {"端口 7001 被多处使用：1区 AccPort（config\\DirSet.ini）、10区 AccPort（config\\DirSet.ini）",
        "端口 7501 被多处使用：1区 列表端口（GameServer\\1区\\syconfig.ini）、10区 列表端口（GameServer\\10区\\syconfig.ini）",
        "端口 7801 被多处使用：1区 补包端口（GameServer\\1区\\syconfig.ini）、10区 补包端口（GameServer\\10区\\syconfig.ini）"}},
      {"a patched MsgServer.exe that disagrees with the registry and takes another zone's port",
       [](Zones& z) {
         // Files are written first so TwoZones leaves them alone; then the program port is moved
         // onto zone 1's MsgPort 9001.
         WriteConfigFor(z.zones[1]);
         z.zones[1].msgServerPort = 9001;
       },
       {"端口 9001 被多处使用：1区 MsgPort（config\\DirSet.ini）、10区 MsgServer.exe（GameServer\\10区\\Gameserver\\MsgServer.exe）",
        "10区 MsgServer.exe 监听端口 9001，登记的 MsgPort 是 9010"}},
      {"a registry port on another zone's list port",
       [](Zones& z) { z.zones[1].record.pointPort = "7501"; },
       {"端口 7501 被多处使用：1区 列表端口（GameServer\\1区\\syconfig.ini）、10区 PointPort（config\\DirSet.ini）"}},
      {"one zone's own two ports alike",
       [](Zones& z) { z.zones[0].record.pointPort = "9001"; },
       {"端口 9001 被多处使用：1区 MsgPort（config\\DirSet.ini）、1区 PointPort（config\\DirSet.ini）"}},
      {"a database named twice, in other letter case",
       [](Zones& z) { z.zones[1].record.sqlDbName = "TOP01"; },
       {"数据库“top01”被多个区使用：1区、10区"}},
      {"a directory named twice: the other folder has no entry",
       [](Zones& z) { z.zones[1].record.dir = "1区"; },
       {"目录“1区”被多个区使用：1区、10区", "区目录 GameServer\\10区 没有登记在 DirSet.ini 中"}},
      {"a registered zone without its folder, and a folder without a zone",
       [](Zones& z) {
         // A missing folder means no files are written, and the folder list swaps 10区 for the
         // unregistered 旧区.
         z.zones[1].folderExists = false;
         z.folders = {"1区", "旧区"};
       },
       {"10区已登记，但区目录不存在：GameServer\\10区", "区目录 GameServer\\旧区 没有登记在 DirSet.ini 中"}},
      {"a configuration file changed by hand",
       [](Zones& z) {
         WriteConfigFor(z.zones[0]);
         // LOGINLISTENPORT is changed by hand while the other keys still agree.
         z.zones[0].configFiles["\\ACCServer\\config.ini"] = "[System]\r\nSERVER_TITLE=1区\r\nLOGINLISTENPORT=7999\r\n"
                                                             "MsgPort=9001\r\nPOINTLISTENPORT=6001\r\n";
         // Cleared rather than erased: the map stays non-empty, so TwoZones does not rewrite it,
         // and every syconfig key reads as empty.
         z.zones[0].configFiles["\\syconfig.ini"].clear();
       },
       {"1区 ACCServer\\config.ini [System] LOGINLISTENPORT=7999，登记的是 7001",
        "1区 syconfig.ini [服务器配置] ACC端口=，登记的是 7001", "1区 syconfig.ini [服务器配置] 列表端口=，登记的是 7501",
        "1区 syconfig.ini [服务器配置] 补包端口=，登记的是 7801", "1区 syconfig.ini [数据库配置] my_表=，登记的是 top01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Zones zones = TwoZones(c.change);
    std::vector<std::string> texts;
    // Findings are compared by text only, in the order the checker returns them.
    for (const ConsistencyFinding& finding : CheckZoneConsistency(zones.zones, zones.folders)) {
      texts.push_back(finding.text);
    }
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(ZoneConsistency, AClashConcernsOnlyTheZonesThatShareThePort) {
  const Zones zones = TwoZones([](Zones& z) {
    // Zone 3 is registered without a folder, so it gets no files; its ports 7003, 9003 and 6003
    // clash with nothing.
    z.zones.push_back({"3", Record("03"), false});
    z.zones[1].record.accPort = "7001";
  });
  const auto findings = CheckZoneConsistency(zones.zones, zones.folders);
  // Without a zone argument the query asks about any clash; with one, it asks only about clashes
  // that name that zone.
  EXPECT_TRUE(HasPortClash(findings));
  EXPECT_TRUE(HasPortClash(findings, "10"));
  EXPECT_FALSE(HasPortClash(findings, "3"));
  // The first finding is the registry clash on 7001; it names only the two zones sharing the port
  // and points at DirSet.ini.
  EXPECT_EQ(findings.front().zones, (std::vector<std::string>{"1", "10"}));
  EXPECT_EQ(findings.front().file, "config\\DirSet.ini");
}

}  // namespace
}  // namespace velkarn
