// The action record as real operations write it on the scratch drive: backups, restores
// and database deployments of a zone each leave one line with the zone and the outcome,
// UTF-8 on the disk, never the zone's database password; the record is read back newest
// first and filtered; nothing is written while it is off.

#include <gtest/gtest.h>

#include "deploy/database_backup.h"
#include "deploy/zone_deployment.h"
#include "platform/file_append.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "support/action_record_fixture.h"
#include "support/recording_host.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"
#include "zoneconfig/zone_config_options.h"

namespace velkarn {
namespace {

using testing::ActionRecordFixture;
using testing::PathExists;
using testing::RecordingHost;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

constexpr char kPassword[] = "Pw#1secret";

// Creates the folder with its missing parents.
void MakeFolder(const std::string& path) { ASSERT_TRUE(CreateDirectoryPath(path)) << path; }

class NoWatch final : public DeploymentWatch {
 public:
  void Started(const DeploymentProgress&) override {}
  void Ended() override {}
};

// Zone 1 with its database top1 deployed, the database template, and a console folder.
class ActionRecordDiskTest : public ::testing::Test {
 protected:
  ActionRecordDiskTest() : layout_{scratch_ / "VARazore", scratch_ / "MySQL"} {
    MakeFolder(layout_.mySqlDir + "\\data\\top1");
    WriteFixtureFile(layout_.mySqlDir + "\\data\\top1\\cq_user.MYD", "players");
    MakeFolder(layout_.ConfigFolder());
    WriteFixtureFile(layout_.RegistryPath(), std::string("[1]\r\nDir=1区\r\nSqlDBName=top1\r\nSqlDBUser=test\r\n") +
                                                 "SqlDBPass=" + kPassword + "\r\n");
    WriteFixtureFile(layout_.ServerConfigPath(), "[Eail_bak]\r\nbiaoshi=未知服务端\r\n");
    MakeFolder(DatabaseTemplateFolder(layout_));
    WriteFixtureFile(DatabaseTemplateFolder(layout_) + "\\cq_user.MYD", "template");
    MakeFolder(layout_.GameServerFolder() + "\\1区");
    MakeFolder(ConsoleFolder());
  }

  std::string ConsoleFolder() const { return scratch_ / "console"; }

  ScratchDirectory scratch_{"action-record"};
  ServerLayout layout_;
};

TEST_F(ActionRecordDiskTest, EachBackupRestoreAndDeploymentLeavesOneLineWithoutThePassword) {
  const ActionRecordFixture record(ConsoleFolder(), "service");
  RecordingHost host;
  std::string backup;
  ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", {"20261215-101500", 5}, host, &backup).IsDone());
  // A backup name that happens to be the password comes back in the refusal's text.
  EXPECT_EQ(RestoreZoneDatabase(layout_, "top1", kPassword, {"20261215-101600", 5}, host).outcome,
            OperationOutcome::Refused);
  EXPECT_EQ(RestoreZoneDatabase(layout_, "top1", backup, {"20261215-101700", 5}, host).outcome,
            OperationOutcome::Refused) << "declined";
  host.AnswerNext(true);
  EXPECT_TRUE(RestoreZoneDatabase(layout_, "top1", backup, {"20261215-101800", 5}, host).IsDone());
  FixedZoneConfigOptions options{"127.0.0.1", "127.0.0.1", true, true};
  NoWatch watch;
  const ZoneDeploymentTarget target{{"1", "1区"}, "top1", 5};
  ASSERT_TRUE(ConfirmZoneDatabaseDeployment(layout_, target, host).outcome == OperationOutcome::Refused);
  host.AnswerNext(true);
  host.AnswerNext(true);
  ASSERT_TRUE(ConfirmZoneDatabaseDeployment(layout_, target, host).IsDone());
  const OperationResult deployed = RunZoneDatabaseDeployment(layout_, target, options, host, watch);
  ASSERT_TRUE(deployed.IsDone()) << DescribeResult(deployed);

  // The restore's and the redeployment's own backups leave no line of their own.
  EXPECT_EQ(record.Actions(), (std::vector<std::string>{"1 backup done", "1 restore refused", "1 restore refused",
                                                        "1 restore done", "1 deploy-db refused", "1 deploy-db done"}));
  const std::vector<ActionEntry> entries = record.Entries();
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[4].reason, "“***”不是数据库“top1”的备份");
  for (const ActionEntry& entry : entries) {
    EXPECT_EQ(entry.frontEnd, "service");
    EXPECT_EQ(entry.time.size(), 19u) << entry.time;
    EXPECT_EQ(entry.time[10], 'T') << entry.time;
  }
  const std::string bytes = record.FileBytes();
  EXPECT_EQ(bytes.find(kPassword), std::string::npos) << bytes;
  EXPECT_NE(bytes.find(platform::GbkToUtf8Lossy("不是数据库")), std::string::npos) << "UTF-8 on the disk";
  EXPECT_EQ(bytes.find("不是数据库"), std::string::npos) << "no GBK on the disk";
}

TEST_F(ActionRecordDiskTest, TheRecordReadsBackFilteredAndSkipsALineCutShort) {
  const ActionRecordFixture record(ConsoleFolder(), "velkarnctl");
  RecordAction(RecordedActionKind::Start, "1", OperationResult::Done());
  RecordAction(RecordedActionKind::Stop, "2", OperationResult::Failed("有1个进程未能结束", "", ""));
  RecordAction(RecordedActionKind::Install, "", OperationResult::Refused("已取消"));
  // An earlier month, and a write cut short at the end of this month's file.
  const std::string history = ConsoleFolder() + "\\history";
  WriteFixtureFile(history + "\\velkarn-2001-01.log",
                   R"({"time":"2001-01-05T10:00:00","frontEnd":"console","zone":"1","action":"deploy",)"
                   R"("outcome":"done","reason":""})" "\n");
  const auto files = platform::ListMatchingEntries(history + "\\velkarn-2*.log");
  ASSERT_TRUE(files);
  for (const auto& file : *files) {
    if (file.name != "velkarn-2001-01.log") {
      ASSERT_TRUE(platform::AppendWholeBytes(history + "\\" + file.name, R"({"time":"2099-01-01T00:00:00","fr)"));
    }
  }

  EXPECT_EQ(record.Actions(), (std::vector<std::string>{"1 deploy done", "1 start done", "2 stop failed",
                                                        " install refused"}));
  std::vector<std::string> zoneOne;
  for (const ActionEntry& entry : ReadActionRecord(ConsoleFolder(), {"1", ""})) zoneOne.push_back(entry.action);
  EXPECT_EQ(zoneOne, (std::vector<std::string>{"start", "deploy"}));
  const std::vector<ActionEntry> recent = ReadActionRecord(ConsoleFolder(), {"2", "2002-01-01"});
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].reason, "有1个进程未能结束");
  EXPECT_EQ(recent[0].outcome, "failed");
}

TEST_F(ActionRecordDiskTest, NothingIsWrittenWhileTheRecordIsOff) {
  RecordingHost host;
  ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", {"20261215-101500", 5}, host).IsDone());
  RecordAction(RecordedActionKind::Start, "1", OperationResult::Done());
  EXPECT_EQ(ActionRecordProgramFolder(), "");
  EXPECT_FALSE(PathExists(ConsoleFolder() + "\\history"));
}

}  // namespace
}  // namespace velkarn
