/*
 * Tests saving and removing zones through SaveZone and RemoveZone on a scratch server root with
 * folders 1区 and 2区 and a registry written per test. In Add mode SaveZone checks the record
 * against the registry file itself, writes the section and creates the zone folder. In Modify mode
 * it also rewrites the configuration in the zone's previous folder. A refusal is told once through
 * the host and leaves the registry and folders as they were. A write failure returns Failed with
 * the registry path and raises one error notice, and RemoveZone deletes only after the host
 * answers yes.
 */
#include "zoneconfig/zone_operations.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"
#include "support/scratch_directory.h"
#include "util/profile_file.h"
#include "zones/zone_rules.h"

namespace velkarn {
namespace {

using testing::MakeFixtureDirectory;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::RecordingHost;
using testing::WriteFixtureFile;

// A server root with two zone folders and no registry yet, and a host that records.
class ZoneOperationsTest : public ::testing::Test {
 protected:
  // The server root and the second layout path are subfolders of the scratch directory; the
  // registry path comes from the layout.
  ZoneOperationsTest() : scratch("zone-ops"), layout{scratch / "VARazore", scratch / "MySQL"} {
    for (const char* folder : {"VARazore", "VARazore\\config", "VARazore\\GameServer",
                               "VARazore\\GameServer\\1区", "VARazore\\GameServer\\2区"}) {
      MakeFixtureDirectory(scratch / folder);
    }
  }

  // Path under the server root, joined with a backslash.
  std::string Root(std::string_view relative) const { return layout.serverRoot + "\\" + std::string(relative); }
  std::string Registry() const { return ReadFixtureFile(layout.RegistryPath()); }
  // Record with a fixed server name, point port and two flags; the other fields stay empty unless
  // a test sets them.
  static ZoneRecord Record(std::string dir, std::string acc, std::string msg) {
    ZoneRecord r;
    r.serverName = "魔域";
    r.dir = std::move(dir);
    r.accPort = std::move(acc);
    r.msgPort = std::move(msg);
    r.pointPort = "6001";
    r.appMonitor = "1";
    r.enabledDouble = "0";
    return r;
  }
  OperationResult Add(std::string zone, ZoneRecord record) {
    // Add mode passes an empty previous folder, since the zone has none yet.
    return SaveZone(layout, {ZoneEditorMode::Add, std::move(zone), std::move(record), ""}, options, host);
  }

  testing::ScratchDirectory scratch;
  ServerLayout layout;
  // Fixed options: two external addresses and two true flags.
  FixedZoneConfigOptions options{"1.1.1.1", "2.2.2.2", true, true};
  RecordingHost host;
};

TEST_F(ZoneOperationsTest, AddWritesTheRecordAndCreatesTheFolder) {
  ZoneRecord record = Record("新区", "7001", "9529");
  record.sqlDbName = "top7";
  record.runGateIcoIndex = "typed";  // always the zone number
  ASSERT_TRUE(Add("7", record).IsDone());
  // Every key is written in a fixed order, empty ones as a bare key=, and RunGateIcoIndex is
  // replaced by the section number 7.
  EXPECT_EQ(Registry(),
            "[7]\r\nServerName=魔域\r\nDir=新区\r\nAccPort=7001\r\nMsgPort=9529\r\nPointPort=6001\r\n"
            "SqlDBIp=\r\nSqlDBPort=\r\nSqlDBUser=\r\nSqlDBPass=\r\nSqlDBName=top7\r\nAccServer=\r\n"
            "MsgServer=\r\nNpcServer=\r\nAppMonitor=1\r\nEnabledDouble=0\r\nRunGateIcoIndex=7\r\n");
  EXPECT_TRUE(PathExists(Root("GameServer\\新区")));
  EXPECT_TRUE(host.log.empty()) << "a save that is done tells nothing: the front end does";
}

TEST_F(ZoneOperationsTest, RefusalsAreToldAndWriteNothing) {
  // Zone 1 holds AccPort 7001, MsgPort 9529 and folder 1区, which the duplicate cases collide with.
  WriteFixtureFile(layout.RegistryPath(), "[1]\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\n");
  struct Case {
    const char* zone;
    ZoneRecord record;
    const char* told;
  } cases[] = {
      {"2", Record("2区", "", "9530"), "请输入ACC端口号"},
      {"", Record("2区", "7002", "9530"), "请输入区服号"},
      {"2", Record("", "7002", "9530"), "请选择该区所在目录"},
      {"2", Record("3区.", "7002", "9530"), kUnsafeDirMessage},
      {"2", Record("..", "7002", "9530"), kUnsafeDirMessage},
      {"2", Record("2区", "7001", "9530"), "该区的ACC端口已经分配，请修改为其它端口。"},
      {"2", Record("2区", "7002", "9529"), "该区的MSG端口已经分配，请修改为其它端口。"},
      {"1", Record("2区", "7002", "9530"), "该区的ServerID已经分配，请修改为其它ServerID。"},
      {"2", Record("1区", "7002", "9530"), "该区所在目录已经分配，请选择其它分区。"},
  };
  // Each case breaks one rule; the log is cleared first, so each run must tell exactly its own
  // reason.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    host.log.clear();
    const OperationResult result = Add(c.zone, c.record);
    EXPECT_EQ(result.outcome, OperationOutcome::Refused);
    EXPECT_EQ(result.reason, c.told);
    EXPECT_EQ(host.log, std::vector<std::string>{"tell 错误|" + std::string(c.told)});
  }
  // After all nine refusals the registry is unchanged byte for byte.
  EXPECT_EQ(Registry(), "[1]\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\n");
  EXPECT_FALSE(PathExists(Root("GameServer\\3区"))) << "\"3区.\" would have made the folder 3区";
}

TEST_F(ZoneOperationsTest, DuplicatesAreCheckedAgainstTheRegistryNotAStaleList) {
  // The first add goes through and puts 7001 into the registry file.
  ASSERT_TRUE(Add("1", Record("1区", "7001", "9529")).IsDone());
  // A second add right after, without any list in between, meets the first one.
  const OperationResult again = Add("2", Record("2区", "7001", "9530"));
  EXPECT_EQ(again.reason, "该区的ACC端口已经分配，请修改为其它端口。");
}

TEST_F(ZoneOperationsTest, AFailedRegistryWriteIsReportedWithItsPath) {
  WriteFixtureFile(layout.RegistryPath(), "[1]\r\nDir=1区\r\n");
  // A read-only registry makes the section write fail.
  testing::MakeReadOnly(layout.RegistryPath());
  const OperationResult result = Add("2", Record("2区", "7002", "9530"));
  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(result.path, layout.RegistryPath());
  EXPECT_NE(result.systemError, "");
  ASSERT_EQ(host.notices.size(), 1u);
  // Notice text: a fixed heading, the path, then the system error, separated by CRLF.
  EXPECT_EQ(host.notices[0].text, "无法写入区服注册文件\r\n" + layout.RegistryPath() + "\r\n" + result.systemError);
  EXPECT_EQ(host.notices[0].kind, NoticeKind::Error);
}

TEST_F(ZoneOperationsTest, ModifyRewritesTheConfigurationOfTheListedDirectory) {
  WriteFixtureFile(layout.RegistryPath(), "[1]\r\nServerName=一区\r\nDir=1区\r\nAccPort=7001\r\n");
  WriteFixtureFile(Root("config\\Config.ini"), "[Eail_bak]\r\nbiaoshi=1640服务端\r\n");
  // Subfolders that the classic writer writes into.
  for (const char* folder : {"GameServer\\1区\\ACCServer", "GameServer\\1区\\Gameserver"}) {
    MakeFixtureDirectory(Root(folder));
  }
  ZoneRecord record = Record("改名区", "7009", "9529");
  // Modify request for zone 1: a record renaming the folder to 改名区 with AccPort 7009, and 1区 as
  // the folder it had.
  const OperationResult result =
      SaveZone(layout, {ZoneEditorMode::Modify, "1", record, "1区"}, options, host);
  ASSERT_TRUE(result.IsDone()) << DescribeResult(result);
  // The editor always runs the classic writer, whatever the package; the files go to the
  // directory the zone had when the change began.
  EXPECT_EQ(ProfileFile(Root("GameServer\\1区\\ACCServer\\config.ini")).Read("System", "LOGINLISTENPORT"), "7009");
  EXPECT_EQ(ProfileFile(Root("GameServer\\1区\\ACCServer\\config.ini")).Read("System", "LoginIP1"), "1.1.1.1");
  EXPECT_FALSE(PathExists(Root("GameServer\\1区\\syconfig.ini")));
  // Only the classic writer's pause is logged, with no tell or notice.
  EXPECT_EQ(host.log, std::vector<std::string>{"pause 2000"});
}

TEST_F(ZoneOperationsTest, RemoveAsksFirstThenDeletesTheFolderAndTheSection) {
  WriteFixtureFile(layout.RegistryPath(), "[1]\r\nDir=1区\r\n[10]\r\nDir=2区\r\n");
  WriteFixtureFile(Root("GameServer\\1区\\x.ini"), "x");

  // No answer is queued, so the question is declined and the folder stays.
  const OperationResult declined = RemoveZone(layout, {"1", "1区"}, host);
  EXPECT_EQ(declined.outcome, OperationOutcome::Refused);
  EXPECT_TRUE(PathExists(Root("GameServer\\1区\\x.ini")));

  // Queues a yes for the next question.
  host.AnswerNext(true);
  EXPECT_TRUE(RemoveZone(layout, {"1", "1区"}, host).IsDone());
  EXPECT_FALSE(PathExists(Root("GameServer\\1区")));
  EXPECT_TRUE(PathExists(Root("GameServer\\2区")));
  // Only section [1] goes; [10] and its folder 2区 remain.
  EXPECT_EQ(Registry(), "[10]\r\nDir=2区\r\n");
  // The question is asked on both calls, the declined one included.
  EXPECT_EQ(host.log, (std::vector<std::string>{"ask 删除服务器|是否删除该服务器？", "ask 删除服务器|是否删除该服务器？"}));
}

TEST_F(ZoneOperationsTest, RemoveReportsARegistryThatCantBeRewritten) {
  WriteFixtureFile(layout.RegistryPath(), "[1]\r\nDir=1区\r\n");
  testing::MakeReadOnly(layout.RegistryPath());
  host.AnswerNext(true);
  // The user agrees, but the registry is read-only, so the removal fails with the registry path
  // and one notice.
  const OperationResult result = RemoveZone(layout, {"1", "1区"}, host);
  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(result.path, layout.RegistryPath());
  EXPECT_EQ(host.notices.size(), 1u);
}

}  // namespace
}  // namespace velkarn
