// Backing a zone database up and restoring it on the scratch drive: what lands in the
// backup folder and the database folder, byte for byte, what the operator is asked and
// told, that nothing happens while a MySQL server runs, and that the backups an earlier
// version left inside the MySQL folder move to the backup folder, on one volume or another.

#include "deploy/database_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "deploy/zone_deployment.h"
#include "deploy/database_backup_move.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "standins/loopback_client.h"
#include "support/recording_host.h"
#include "support/scratch_directory.h"
#include "support/standin_programs.h"
#include "util/file_utils.h"
#include "zoneconfig/zone_config_options.h"
#include "zones/zone_directory.h"

namespace velkarn {
namespace {

using testing::PathExists;
using testing::ReadFixtureFile;
using testing::ReadFixtureFolder;
using testing::RecordingHost;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

// Creates the folder with its missing parents.
void MakeFixtureDirectory(const std::string& path) { ASSERT_TRUE(CreateDirectoryPath(path)) << path; }

using FolderFiles = std::map<std::string, std::string>;  // relative path -> bytes

// Each host log entry starts with its kind, such as ask, line or tell; this keeps one kind's
// entries in log order with the prefix cut off.
std::vector<std::string> Lines(const RecordingHost& host, std::string_view prefix) {
  std::vector<std::string> lines;
  for (const std::string& entry : host.log) {
    if (entry.starts_with(prefix)) lines.push_back(entry.substr(prefix.size()));
  }
  return lines;
}

class DatabaseBackupTest : public ::testing::Test {
 protected:
  // Server root and MySQL sit side by side in the scratch folder, so the default backup folder is
  // scratch\MySQLBackup. The database holds control and high bytes, a 70000-byte file and a
  // subfolder, and original_ records it for byte-for-byte comparison.
  DatabaseBackupTest() : layout_{scratch_ / "VARazore", scratch_ / "MySQL"} {
    MakeFixtureDirectory(Database() + "\\sub");
    // The length 15 is given so the string keeps its leading NUL and every byte after it.
    WriteFixtureFile(Database() + "\\cq_user.MYD", std::string("\x00\xff\r\n\x1a\x80 player", 15));
    WriteFixtureFile(Database() + "\\cq_user.frm", std::string(70000, '\xfe'));
    WriteFixtureFile(Database() + "\\sub\\db.opt", "default-character-set=gbk\n");
    original_ = ReadFixtureFolder(Database());
  }

  std::string Database() const { return layout_.mySqlDir + "\\data\\top1"; }
  std::string Backups() const { return scratch_ / "MySQLBackup"; }
  std::string OldBackups() const { return layout_.mySqlDir + "\\backup"; }
  // A fixed stamp makes backup names predictable; kept defaults to 5.
  DatabaseBackupOptions At(const char* stamp, int kept = 5) const { return {stamp, kept}; }

  ScratchDirectory scratch_{"database-backup"};
  ServerLayout layout_;
  FolderFiles original_;
  RecordingHost host_;
};

// The restore asks once, backs the current database up under its own stamp, deletes the database
// folder and copies the backup in, leaving the chosen backup in place.
TEST_F(DatabaseBackupTest, ABackupRestoredGivesTheDatabaseBackByteForByte) {
  std::string backup;
  ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", At("20261215-101500"), host_, &backup).IsDone());
  EXPECT_EQ(backup, "top1-20261215-101500");
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top1-20261215-101500"), original_);

  WriteFixtureFile(Database() + "\\cq_user.MYD", "changed by the game");
  WriteFixtureFile(Database() + "\\cq_log.MYD", "a table added later");
  ASSERT_TRUE(platform::DeleteOneFile(Database() + "\\sub\\db.opt"));
  const FolderFiles changed = ReadFixtureFolder(Database());

  RecordingHost host;
  // The single question is answered yes.
  host.AnswerNext(true);
  const OperationResult result = RestoreZoneDatabase(layout_, "top1", backup, At("20261215-101700"), host);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_EQ(ReadFixtureFolder(Database()), original_);
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top1-20261215-101700"), changed) << "the replaced database was kept";
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top1-20261215-101500"), original_) << "the backup stays";
  EXPECT_EQ(Lines(host, "ask "),
            (std::vector<std::string>{"恢复数据库|将用备份 top1-20261215-101500 替换数据库 top1（当前数据库先备份）"}));
  EXPECT_EQ(Lines(host, "line "),
            (std::vector<std::string>{"已备份数据库“top1”到 " + Backups() + "\\top1-20261215-101700",
                                      "已删除数据库文件夹 " + Database(),
                                      "已用备份 top1-20261215-101500 恢复数据库 top1"}));
  EXPECT_TRUE(host.notices.empty());
}

void WriteFixtureFolder(const std::string& folder, const FolderFiles& files) {
  for (const auto& [name, bytes] : files) {
    const std::size_t separator = name.rfind('\\');
    MakeFixtureDirectory(separator == std::string::npos ? folder : folder + "\\" + name.substr(0, separator));
    WriteFixtureFile(folder + "\\" + name, bytes);
  }
}

// Two old backups and a loose note sit in MySQL\backup, and one name already exists in the backup
// folder. All three entries move out and the old folder goes; the clashing one becomes -2 rather
// than overwriting, and the count of 3 in the line includes the note.
TEST_F(DatabaseBackupTest, BackupsLeftInTheMySqlFolderMoveOutAtTheNextBackupAndATakenNameKeepsBoth) {
  const FolderFiles early{{"cq_user.MYD", std::string("\x00early\xff", 7)}, {"sub\\db.opt", "gbk"}};
  WriteFixtureFolder(OldBackups() + "\\top1-20240101-080000", early);
  WriteFixtureFolder(OldBackups() + "\\top1-20240101-090000", {{"cq_user.MYD", "left inside"}});
  WriteFixtureFile(OldBackups() + "\\说明.txt", "the operator's note");
  WriteFixtureFolder(Backups() + "\\top1-20240101-090000", {{"cq_user.MYD", "already outside"}});

  ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", At("20261215-101500"), host_).IsDone());

  EXPECT_FALSE(PathExists(OldBackups()));
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top1-20240101-080000"), early);
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top1-20240101-090000"), (FolderFiles{{"cq_user.MYD", "already outside"}}));
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top1-20240101-090000-2"), (FolderFiles{{"cq_user.MYD", "left inside"}}));
  EXPECT_EQ(ReadFixtureFile(Backups() + "\\说明.txt"), "the operator's note");
  EXPECT_EQ(ListDatabaseBackups(layout_, "top1"),
            (std::vector<std::string>{"top1-20261215-101500", "top1-20240101-090000-2", "top1-20240101-090000",
                                      "top1-20240101-080000"}));
  EXPECT_EQ(Lines(host_, "line "),
            (std::vector<std::string>{"已把3个旧备份从 " + OldBackups() + " 移到 " + Backups(),
                                      "已备份数据库“top1”到 " + Backups() + "\\top1-20261215-101500"}));
}

// The backup folder setting points at another volume, named with the process id to keep parallel
// runs apart. The restore moves old backups first, so the chosen backup, which before the call
// exists only in the old folder, is found and copied.
TEST_F(DatabaseBackupTest, OldBackupsMoveToAnotherVolumeByCopyAndARestoreListsThem) {
  // Wine's Z: is the host's root; /dev/shm is another file system than the scratch drive,
  // so the folder can't be renamed there.
  const std::string other = "Z:\\dev\\shm\\velkarn-backups-" + std::to_string(platform::CurrentProcessId());
  ASSERT_TRUE(CreateDirectoryPath(other));
  layout_.databaseBackupDir = other;
  WriteFixtureFolder(OldBackups() + "\\top1-20240101-080000", original_);

  RecordingHost host;
  host.AnswerNext(true);
  const OperationResult result = RestoreZoneDatabase(layout_, "top1", "top1-20240101-080000", At("20261215-101700"), host);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_FALSE(PathExists(OldBackups()));
  EXPECT_EQ(ReadFixtureFolder(other + "\\top1-20240101-080000"), original_);
  EXPECT_EQ(ReadFixtureFolder(other + "\\top1-20261215-101700"), original_) << "the current database, backed up";
  EXPECT_EQ(Lines(host, "line "),
            (std::vector<std::string>{"已把1个旧备份从 " + OldBackups() + " 移到 " + other,
                                      "已备份数据库“top1”到 " + other + "\\top1-20261215-101700",
                                      "已删除数据库文件夹 " + Database(), "已用备份 top1-20240101-080000 恢复数据库 top1"}));
  // This folder lies outside the scratch directory and is removed here.
  RemoveDirectoryTree(other);
}

// A file where the backup folder belongs makes the move impossible; the backup fails with one
// notice before copying anything, and the old backups and the file stay as they were.
TEST_F(DatabaseBackupTest, ABackupWhoseOldBackupsCantMoveStopsAndTouchesNothing) {
  WriteFixtureFolder(OldBackups() + "\\top1-20240101-080000", original_);
  WriteFixtureFile(Backups(), "a file where the backup folder belongs");

  RecordingHost host;
  const OperationResult result = BackUpZoneDatabase(layout_, "top1", At("20261215-101500"), host);

  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_TRUE(host.notices[0].text.starts_with("旧备份未能从 " + OldBackups() + " 移到 " + Backups() + "："))
      << host.notices[0].text;
  EXPECT_EQ(ReadFixtureFolder(OldBackups() + "\\top1-20240101-080000"), original_);
  EXPECT_EQ(ReadFixtureFile(Backups()), "a file where the backup folder belongs");
}

// Answering no leaves everything as it was: not even a backup of the current database is made.
TEST_F(DatabaseBackupTest, ADeclinedRestoreChangesNothing) {
  ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", At("20261215-101500"), host_).IsDone());
  WriteFixtureFile(Database() + "\\cq_user.MYD", "changed by the game");
  const FolderFiles changed = ReadFixtureFolder(Database());

  RecordingHost host;
  host.AnswerNext(false);
  EXPECT_FALSE(RestoreZoneDatabase(layout_, "top1", "top1-20261215-101500", At("20261215-101700"), host).IsDone());
  EXPECT_EQ(ReadFixtureFolder(Database()), changed);
  EXPECT_EQ(ListDatabaseBackups(layout_, "top1"), (std::vector<std::string>{"top1-20261215-101500"}));
}

// What a backup cut short left is never listed, and the next backup of the same database
// deletes it; another database's is left alone.
TEST_F(DatabaseBackupTest, ABackupCutShortIsNeverListedAndTheNextOneRemovesIt) {
  // Leftover staging folders of top1 and of top2.
  WriteFixtureFolder(Backups() + "\\top1-20261215-101400.part", {{"cq_user.MYD", "half"}});
  WriteFixtureFolder(Backups() + "\\top2-20261215-101400.part", {{"cq_user.MYD", "another zone's"}});
  // Staging folders are not listed, even when no complete backup exists.
  EXPECT_TRUE(ListDatabaseBackups(layout_, "top1").empty());

  ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", At("20261215-101500"), host_).IsDone());

  // The earlier top1 leftover is deleted, and the new backup no longer carries its staging name
  // once complete.
  EXPECT_FALSE(PathExists(Backups() + "\\top1-20261215-101400.part"));
  EXPECT_FALSE(PathExists(Backups() + "\\top1-20261215-101500.part"));
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top2-20261215-101400.part"), (FolderFiles{{"cq_user.MYD", "another zone's"}}));
  EXPECT_EQ(ListDatabaseBackups(layout_, "top1"), (std::vector<std::string>{"top1-20261215-101500"}));
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top1-20261215-101500"), original_);
}

// A restore cut short after it renamed the database aside: the next restore puts the
// database back, backs it up and restores over it.
TEST_F(DatabaseBackupTest, ARestoreCutShortBetweenItsRenamesLeavesTheDatabaseForTheNext) {
  ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", At("20261215-101500"), host_).IsDone());
  WriteFixtureFile(Database() + "\\cq_user.MYD", "changed by the game");
  const FolderFiles changed = ReadFixtureFolder(Database());
  // Builds the interrupted state: the database renamed to top1.old in the staging folder and a
  // half-copied top1.new beside it, with no database folder in place.
  const std::string staging = layout_.mySqlDir + "\\.velkarn-staging";
  ASSERT_TRUE(CreateDirectoryPath(staging));
  ASSERT_TRUE(platform::MoveFolder(Database(), staging + "\\top1.old"));
  WriteFixtureFolder(staging + "\\top1.new", {{"cq_user.MYD", "half"}});

  RecordingHost host;
  host.AnswerNext(true);
  const OperationResult result = RestoreZoneDatabase(layout_, "top1", "top1-20261215-101500", At("20261215-101700"), host);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  // top1.old was put back and backed up as changed, the backup was restored over it, and the
  // staging folder is gone.
  EXPECT_EQ(ReadFixtureFolder(Database()), original_);
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top1-20261215-101700"), changed);
  EXPECT_FALSE(PathExists(staging));
}

// The same stamp three times yields the bare name, -2 and -3, each holding the full database.
TEST_F(DatabaseBackupTest, BackupsOfOneSecondGetNumberedNames) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", At("20261215-101500"), host_).IsDone());
  EXPECT_EQ(ListDatabaseBackups(layout_, "top1"),
            (std::vector<std::string>{"top1-20261215-101500-3", "top1-20261215-101500-2", "top1-20261215-101500"}));
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\top1-20261215-101500-3"), original_);
}

// With 2 kept, the third and fourth backups each tell which backups lie beyond the count, newest
// first; the first two tell nothing, and all four remain.
TEST_F(DatabaseBackupTest, BackupsBeyondTheKeptCountAreListedAndNoneIsDeleted) {
  const char* stamps[] = {"20261215-100000", "20261215-110000", "20261215-120000", "20261215-130000"};
  for (const char* stamp : stamps) ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", At(stamp, 2), host_).IsDone());

  const std::vector<std::string> told = Lines(host_, "tell ");
  ASSERT_EQ(told.size(), 2u) << "after the third and the fourth backup";
  EXPECT_EQ(told[0], "数据库备份|以下旧备份可以删除：\r\n" + Backups() + "\\top1-20261215-100000");
  EXPECT_EQ(told[1], "数据库备份|以下旧备份可以删除：\r\n" + Backups() + "\\top1-20261215-110000\r\n" + Backups() +
                         "\\top1-20261215-100000");
  // notices[1] is the second of the two tells.
  EXPECT_EQ(host_.notices[1].kind, NoticeKind::Information);
  EXPECT_EQ(ListDatabaseBackups(layout_, "top1").size(), 4u);
}

TEST_F(DatabaseBackupTest, RestoreTakesOnlyABackupOfItsOwnDatabase) {
  ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", At("20261215-101500"), host_).IsDone());
  MakeFixtureDirectory(Backups() + "\\top2-20261215-101500");
  WriteFixtureFile(Backups() + "\\top2-20261215-101500\\cq_user.MYD", "another zone's");
  MakeFixtureDirectory(Backups() + "\\notes");
  MakeFixtureDirectory(layout_.mySqlDir + "\\data\\top1-20261215-101500");
  WriteFixtureFile(Database() + "\\cq_user.MYD", "current");
  const FolderFiles current = ReadFixtureFolder(Database());

  // Each is refused before any question: another database's backup, a non-backup, empty, .., names
  // with separators reaching elsewhere, a well-formed name without a folder, and a trailing dot
  // that Windows would resolve to the real backup.
  const char* names[] = {"top2-20261215-101500", "notes", "", "..", "..\\data\\top1-20261215-101500",
                         "top1-20261215-101500\\..\\top2-20261215-101500", "top1-20261215-101501",
                         "top1-20261215-101500."};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    RecordingHost host;
    host.AnswerNext(true);
    const OperationResult result = RestoreZoneDatabase(layout_, "top1", name, At("20261215-101700"), host);
    EXPECT_EQ(result.outcome, OperationOutcome::Refused);
    EXPECT_TRUE(Lines(host, "ask ").empty());
    EXPECT_EQ(Lines(host, "tell "), (std::vector<std::string>{"恢复数据库|“" + std::string(name) + "”不是数据库“top1”的备份"}));
  }
  // No refusal touched the database or made a backup.
  EXPECT_EQ(ReadFixtureFolder(Database()), current);
  EXPECT_EQ(ListDatabaseBackups(layout_, "top1"), (std::vector<std::string>{"top1-20261215-101500"}));
}

TEST_F(DatabaseBackupTest, AnUnsafeDatabaseNameOrAMissingFolderIsRefused) {
  struct Case {
    const char* database;
    std::string notice;
  };
  // Empty names and names holding .. get the unsafe-name message, and a safe name whose data
  // folder is missing gets its own; the backup folder is never created.
  const Case cases[] = {
      {"..", kUnsafeDatabaseNameMessage},
      {"", kUnsafeDatabaseNameMessage},
      {"top1\\..\\..", kUnsafeDatabaseNameMessage},
      {"top9", "数据库“top9”的文件夹不存在，没有可备份的内容：" + layout_.mySqlDir + "\\data\\top9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.database);
    RecordingHost host;
    EXPECT_EQ(BackUpZoneDatabase(layout_, c.database, At("20261215-101500"), host).outcome, OperationOutcome::Refused);
    EXPECT_EQ(Lines(host, "tell "), (std::vector<std::string>{"数据库备份|" + c.notice}));
  }
  EXPECT_FALSE(PathExists(Backups()));
}

TEST_F(DatabaseBackupTest, NothingIsBackedUpOrRestoredWhileMySqlRuns) {
  ASSERT_TRUE(BackUpZoneDatabase(layout_, "top1", At("20261215-101500"), host_).IsDone());
  WriteFixtureFile(Database() + "\\cq_user.MYD", "current");
  const FolderFiles current = ReadFixtureFolder(Database());

  const std::string server = layout_.mySqlDir + "\\bin\\mysqld-nt.exe";
  testing::PlaceStandIn("mysqld-nt.exe", server);
  WriteFixtureFile(layout_.mySqlDir + "\\my.ini", "[mysqld]\r\nport=" + std::to_string(testing::FreeLoopbackPort()) + "\r\n");
  const auto id = platform::StartProgram(server, "", layout_.mySqlDir + "\\bin");
  ASSERT_TRUE(id);
  testing::WaitForStartLines(testing::StartLogOf(server), 1);

  RecordingHost backupHost;
  const OperationResult backup = BackUpZoneDatabase(layout_, "top1", At("20261215-101600"), backupHost);
  RecordingHost restoreHost;
  restoreHost.AnswerNext(true);
  const OperationResult restore =
      RestoreZoneDatabase(layout_, "top1", "top1-20261215-101500", At("20261215-101700"), restoreHost);
  EXPECT_TRUE(platform::TerminateProcessById(*id, 0));

  EXPECT_EQ(backup.outcome, OperationOutcome::Refused);
  EXPECT_EQ(restore.outcome, OperationOutcome::Refused);
  EXPECT_EQ(Lines(backupHost, "tell "), (std::vector<std::string>{std::string("数据库备份|") + kMySqlRunningBackupText}));
  EXPECT_EQ(Lines(restoreHost, "tell "), (std::vector<std::string>{std::string("恢复数据库|") + kMySqlRunningBackupText}));
  // The restore is refused before its question, and neither the database nor the backup list
  // changes.
  EXPECT_TRUE(Lines(restoreHost, "ask ").empty());
  EXPECT_EQ(ReadFixtureFolder(Database()), current);
  EXPECT_EQ(ListDatabaseBackups(layout_, "top1"), (std::vector<std::string>{"top1-20261215-101500"}));
}

// The redeployment of a deployed database, which deletes the database folder.
class DatabaseRedeploymentTest : public DatabaseBackupTest {
 protected:
  // Ignores progress reports.
  class NoWatch final : public DeploymentWatch {
   public:
    void Started(const DeploymentProgress&) override {}
    void Ended() override {}
  };

  // Sets up what a redeployment needs: a server config, a template folder holding one file, and a
  // zone folder under the game server folder.
  DatabaseRedeploymentTest() {
    MakeFixtureDirectory(layout_.serverRoot + "\\config");
    WriteFixtureFile(layout_.ServerConfigPath(), "[Eail_bak]\r\nbiaoshi=未知服务端\r\n");
    MakeFixtureDirectory(DatabaseTemplateFolder(layout_));
    WriteFixtureFile(DatabaseTemplateFolder(layout_) + "\\cq_user.MYD", "template");
    MakeFixtureDirectory(layout_.GameServerFolder() + "\\1区");
  }

  OperationResult Redeploy() {
    return RunZoneDatabaseDeployment(layout_, target_, options_, host_, watch_);
  }

  ZoneDeploymentTarget target_{{"1", "1区"}, "top1", 5};
  FixedZoneConfigOptions options_{"127.0.0.1", "127.0.0.1", true, true};
  NoWatch watch_;
};

// The original database is backed up first, with that step and its result logged before the create
// and clear steps, and afterwards the database holds only the template.
TEST_F(DatabaseRedeploymentTest, TheDatabaseIsBackedUpBeforeItIsReplaced) {
  const OperationResult result = Redeploy();

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  const std::vector<std::string> backups = ListDatabaseBackups(layout_, "top1");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadFixtureFolder(Backups() + "\\" + backups[0]), original_);
  EXPECT_EQ(ReadFixtureFolder(Database()), (FolderFiles{{"cq_user.MYD", "template"}}));
  const std::vector<std::string> lines = Lines(host_, "line ");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "正在部署：备份数据库...");
  EXPECT_EQ(lines[1], "已备份数据库“top1”到 " + Backups() + "\\" + backups[0]);
  EXPECT_EQ(lines[2], "正在部署：创建数据库...");
  EXPECT_EQ(lines[3], "正在部署：清除数据库旧文件...");
}

// A file in the backup folder's place makes the backup fail; the redeployment stops with one error
// notice, never logs the clearing step and leaves the database's bytes unchanged.
TEST_F(DatabaseRedeploymentTest, ABackupThatCantBeMadeStopsTheRedeploymentWithTheDatabaseUntouched) {
  WriteFixtureFile(Backups(), "a file where the backup folder belongs");

  const OperationResult result = Redeploy();

  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(ReadFixtureFolder(Database()), original_);
  ASSERT_EQ(host_.notices.size(), 1u);
  EXPECT_EQ(host_.notices[0].kind, NoticeKind::Error);
  EXPECT_TRUE(host_.notices[0].text.starts_with("数据库未能备份，没有重新部署，数据库未改动：")) << host_.notices[0].text;
  EXPECT_EQ(std::count(host_.log.begin(), host_.log.end(), "line 正在部署：清除数据库旧文件..."), 0);
}

}  // namespace
}  // namespace velkarn
