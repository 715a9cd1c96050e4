// Zone and database deployment and the installer's steps on a scratch server root: what
// lands in the zone folders, what the operator is asked and told, and in which order.

#include "deploy/zone_deployment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "deploy/architecture_install.h"
#include "deploy/deployment_gate.h"
#include "deploy/directory_link.h"
#include "deploy/held_open_file.h"
#include "deploy/package_service_client.h"
#include "process/recording_panel.h"
#include "support/recording_host.h"
#include "support/step_window_host.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"
#include "zones/zone_directory.h"
#include "zones/zone_rules.h"
#include "zoneconfig/zone_config_options.h"

namespace velkarn {
namespace {

using testing::DirectoryLink;
using testing::HeldOpenFile;
using testing::PackageServiceClient;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::ReadFixtureFolder;
using testing::RecordingHost;
using testing::RecordingPanel;
using testing::StepWindowHost;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;
using FolderFiles = std::map<std::string, std::string>;  // relative path -> bytes

// Creates the folder with its missing parents.
void MakeFixtureDirectory(const std::string& path) { ASSERT_TRUE(CreateDirectoryPath(path)) << path; }

// Records when the display was started and ended, and what it measured.
class RecordingWatch final : public DeploymentWatch {
 public:
  // Each start is recorded with its progress snapshot, so tests can check the measured source size
  // and the staging target.
  void Started(const DeploymentProgress& progress) override { started.push_back(progress); }
  void Ended() override { ++ended; }
  std::vector<DeploymentProgress> started;
  // Tests expect exactly one Ended call per run, whether the deployment finishes, fails or is
  // refused.
  int ended = 0;
};

// Collects the host log entries that begin with `prefix`, in log order, with the prefix cut off.
// For example, "line 正在部署：创建数据库..." with prefix "line " yields "正在部署：创建数据库...". The result is
// empty when no entry matches.
std::vector<std::string> Lines(const RecordingHost& host, std::string_view prefix) {
  std::vector<std::string> lines;
  for (const std::string& entry : host.log) {
    if (entry.starts_with(prefix)) lines.push_back(entry.substr(prefix.size()));
  }
  return lines;
}

// Builds a scratch server with a config folder and a MySQL data folder. The program template holds
// ACCServer\AccountServer.exe ("acc", 3 bytes) and Gameserver\config.ini (7 bytes), and the
// database template holds a 4000-byte cq_user.MYD. There is also an empty zone folder 1区.
class ZoneDeploymentTest : public ::testing::Test {
 protected:
  // layout_ is built from scratch_, which works only because scratch_ is declared before layout_
  // and is therefore constructed first.
  ZoneDeploymentTest() : layout_{scratch_ / "VARazore", scratch_ / "MySQL"} {
    MakeFixtureDirectory(layout_.serverRoot + "\\config");
    MakeFixtureDirectory(layout_.mySqlDir + "\\data");
    // The installer tests look for this biaoshi label to tell whether the install rewrote it.
    WriteFixtureFile(layout_.ServerConfigPath(), "[Eail_bak]\r\nbiaoshi=未知服务端\r\n");
    MakeFixtureDirectory(ProgramTemplateFolder(layout_) + "\\ACCServer");
    MakeFixtureDirectory(ProgramTemplateFolder(layout_) + "\\Gameserver");
    WriteFixtureFile(ProgramTemplateFolder(layout_) + "\\ACCServer\\AccountServer.exe", "acc");
    WriteFixtureFile(ProgramTemplateFolder(layout_) + "\\Gameserver\\config.ini", "[cfg]\r\n");
    MakeFixtureDirectory(DatabaseTemplateFolder(layout_));
    WriteFixtureFile(DatabaseTemplateFolder(layout_) + "\\cq_user.MYD", std::string(4000, 'u'));
    // The zone folder exists but has no Gameserver\config.ini, so by default it counts as not yet
    // deployed.
    MakeFixtureDirectory(layout_.GameServerFolder() + "\\1区");
  }

  std::string ZoneFolder() const { return layout_.GameServerFolder() + "\\1区"; }
  // The file whose presence makes the zone's programs deployed.
  std::string ZoneConfig() const { return ZoneFolder() + "\\Gameserver\\config.ini"; }
  std::string DatabaseFolder() const { return layout_.mySqlDir + "\\data\\top1"; }
  // Where deployments stage the zone directories' new content.
  std::string Staging() const { return layout_.GameServerFolder() + "\\.velkarn-staging"; }
  std::string DatabaseStaging() const { return layout_.mySqlDir + "\\.velkarn-staging"; }

  ScratchDirectory scratch_{"zone-deployment"};
  ServerLayout layout_;
  // Zone "1" lives in folder 1区, and its database is top1.
  ZoneDeploymentTarget target_{{"1", "1区"}, "top1"};
  FixedZoneConfigOptions options_{"127.0.0.1", "127.0.0.1", true, true};
  RecordingHost host_;
  RecordingWatch watch_;
};

// A first deployment asks nothing. Template files overwrite same-named files, and files the
// template lacks stay in place. sourceSize 3 + 7 is the two template files' byte counts. The copy
// goes to the staging folder "1区.new", and staging is gone afterwards.
TEST_F(ZoneDeploymentTest, AFirstDeploymentCopiesTheTemplateOverWhatIsThere) {
  WriteFixtureFile(ZoneFolder() + "\\operator-notes.txt", "mine");
  MakeFixtureDirectory(ZoneFolder() + "\\ACCServer");
  WriteFixtureFile(ZoneFolder() + "\\ACCServer\\AccountServer.exe", "old");

  ASSERT_TRUE(ConfirmZoneDeployment(layout_, target_, host_).IsDone());
  const OperationResult result = RunZoneDeployment(layout_, target_, options_, host_, watch_);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_EQ(ReadFixtureFile(ZoneFolder() + "\\ACCServer\\AccountServer.exe"), "acc");
  EXPECT_EQ(ReadFixtureFile(ZoneFolder() + "\\operator-notes.txt"), "mine");
  EXPECT_EQ(Lines(host_, "line "), (std::vector<std::string>{"正在部署：创建ACCSERVER帐号服务器...",
                                                            "正在部署：创建MSGSERVER游戏服务器...",
                                                            "正在部署：正在写入配置数据..."}));
  ASSERT_EQ(watch_.started.size(), 1u);
  EXPECT_EQ(watch_.started[0].sourceSize, 3 + 7);
  EXPECT_EQ(watch_.started[0].target, Staging() + "\\1区.new");
  EXPECT_EQ(watch_.ended, 1);
  EXPECT_EQ(host_.log.back(), "tell 部署完成|服务器部署完成！");
  EXPECT_FALSE(PathExists(Staging()));
}

// Because config.ini is present, the zone counts as deployed and the operator is asked. On "yes",
// the whole folder is replaced, so files absent from the template disappear.
TEST_F(ZoneDeploymentTest, ARedeploymentReplacesTheZoneFolderWhole) {
  WriteFixtureFile(ZoneFolder() + "\\only-old.txt", "old");
  MakeFixtureDirectory(ZoneFolder() + "\\Gameserver");
  WriteFixtureFile(ZoneConfig(), "[old]\r\n");

  host_.AnswerNext(true);
  ASSERT_TRUE(ConfirmZoneDeployment(layout_, target_, host_).IsDone());
  const OperationResult result = RunZoneDeployment(layout_, target_, options_, host_, watch_);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_EQ(host_.log.front(), "ask 区服部署|该区已经部署，是否重新部署该区服？");
  EXPECT_FALSE(PathExists(ZoneFolder() + "\\only-old.txt"));
  // Only the leading "[cfg]" is compared, so whatever the configuration step writes into the file
  // afterwards does not affect the check.
  EXPECT_EQ(ReadFixtureFile(ZoneFolder() + "\\Gameserver\\config.ini").substr(0, 5), "[cfg]");
  EXPECT_EQ(Lines(host_, "line ").back(), "正在部署：清除旧文件...");
  EXPECT_FALSE(PathExists(Staging()));
}

// Each refusal case uses a fresh host with its answer queued. Confirmation must not report done,
// and it must give either no notice or exactly the expected one. Case 1 declines the question,
// case 2 has no folder, case 3 uses a name containing ".." that leaves GameServer, and case 4 has
// a file named 4区.
TEST_F(ZoneDeploymentTest, WhatKeepsAZoneFromBeingDeployedIsToldAndNothingIsCopied) {
  MakeFixtureDirectory(ZoneFolder() + "\\Gameserver");
  WriteFixtureFile(ZoneConfig(), "[old]\r\n");
  WriteFixtureFile(layout_.GameServerFolder() + "\\4区", "a file where the zone folder belongs");
  struct Case {
    const char* what;
    ZoneDeploymentTarget target;
    bool answer;
    std::string notice;  // empty: none
  };
  const Case cases[] = {
      {"the operator declines the redeployment", {{"1", "1区"}, "top1"}, false, ""},
      {"the zone folder is missing", {{"2", "2区"}, "top2"}, true, "该区目录未创建，请创建好目录再试！目录名：2区"},
      {"the folder name leaves GameServer", {{"3", "..\\..\\Windows"}, "top3"}, true, kUnsafeDirMessage},
      {"a file stands where the zone folder belongs", {{"4", "4区"}, "top4"}, true,
       "“" + layout_.GameServerFolder() + "\\4区”是文件，不是文件夹"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    host.AnswerNext(c.answer);
    EXPECT_FALSE(ConfirmZoneDeployment(layout_, c.target, host).IsDone());
    if (c.notice.empty()) {
      EXPECT_TRUE(host.notices.empty());
    } else {
      ASSERT_EQ(host.notices.size(), 1u);
      EXPECT_EQ(host.notices[0].text, c.notice);
    }
  }
  // No case may copy anything into zone 1, even after the earlier cases.
  EXPECT_FALSE(PathExists(ZoneFolder() + "\\ACCServer"));
}

// Runs without confirming first. A missing program template is a failure that names the template
// folder, still ends the watch, and gives an error notice instead of the completion message.
TEST_F(ZoneDeploymentTest, AMissingTemplateIsToldAsAFailureNotAsDone) {
  ASSERT_TRUE(RemoveDirectoryTree(ProgramTemplateFolder(layout_)));
  const OperationResult result = RunZoneDeployment(layout_, target_, options_, host_, watch_);
  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(result.path, ProgramTemplateFolder(layout_));
  EXPECT_EQ(watch_.ended, 1);
  EXPECT_EQ(std::count(host_.log.begin(), host_.log.end(), "tell 部署完成|服务器部署完成！"), 0);
  ASSERT_FALSE(host_.notices.empty());
  EXPECT_EQ(host_.notices.back().kind, NoticeKind::Error);
}

// An existing database folder prompts two questions, both answered yes here. A backup is then made
// before the replacement. Only the start of the backup path is checked: it sits beside the MySQL
// folder, whose name has "Backup" appended, followed by "top1-" and a part that varies. Stale
// files do not survive the replacement.
TEST_F(ZoneDeploymentTest, ADeployedDatabaseIsAskedAboutTwiceThenReplaced) {
  MakeFixtureDirectory(DatabaseFolder());
  WriteFixtureFile(DatabaseFolder() + "\\stale.MYD", "stale");

  host_.AnswerNext(true);
  host_.AnswerNext(true);
  ASSERT_TRUE(ConfirmZoneDatabaseDeployment(layout_, target_, host_).IsDone());
  const OperationResult result = RunZoneDatabaseDeployment(layout_, target_, options_, host_, watch_);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_EQ(Lines(host_, "ask "), (std::vector<std::string>{"区服部署|该区数据库已经部署，是否重新部署该区服？",
                                                           "数据库部署|系统检测 你已部署top1是否重新部署该区服？"}));
  EXPECT_FALSE(PathExists(DatabaseFolder() + "\\stale.MYD"));
  EXPECT_EQ(ReadFixtureFile(DatabaseFolder() + "\\cq_user.MYD"), std::string(4000, 'u'));
  const std::vector<std::string> lines = Lines(host_, "line ");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "正在部署：备份数据库...");
  EXPECT_TRUE(lines[1].starts_with("已备份数据库“top1”到 " + layout_.mySqlDir + "Backup\\top1-")) << lines[1];
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{"正在部署：创建数据库...", "正在部署：清除数据库旧文件...",
                                      "正在部署：正在写入配置数据..."}));
  EXPECT_EQ(host_.log.back(), "tell 部署完成|数据库部署完成！");
}

// With no database folder, the copy itself creates it: no questions, no backup line, and no backup
// folder under the MySQL folder.
TEST_F(ZoneDeploymentTest, AMissingDatabaseFolderIsMadeByTheCopyWithoutQuestionsOrBackup) {
  ASSERT_TRUE(ConfirmZoneDatabaseDeployment(layout_, target_, host_).IsDone());
  EXPECT_FALSE(PathExists(DatabaseFolder()));
  ASSERT_TRUE(RunZoneDatabaseDeployment(layout_, target_, options_, host_, watch_).IsDone());

  EXPECT_TRUE(Lines(host_, "ask ").empty());
  EXPECT_EQ(Lines(host_, "line "), (std::vector<std::string>{"正在部署：创建数据库...", "正在部署：正在写入配置数据..."}));
  EXPECT_EQ(ReadFixtureFile(DatabaseFolder() + "\\cq_user.MYD"), std::string(4000, 'u'));
  EXPECT_FALSE(PathExists(layout_.mySqlDir + "\\backup"));
}

// Where a zone folder or a database folder belongs, a junction counts as present and is
// never written through: the questions refuse it, and so does the work should the link
// appear after them.
TEST_F(ZoneDeploymentTest, ALinkWhereAFolderBelongsIsRefusedAndTheFolderItPointsToKeepsItsBytes) {
  // The link's target holds its own file, so any write through the link would change what
  // ReadFixtureFolder sees.
  const std::string elsewhere = scratch_ / "elsewhere";
  MakeFixtureDirectory(elsewhere);
  WriteFixtureFile(elsewhere + "\\own.MYD", "own");
  // The zone folder is removed so a junction can take its path.
  ASSERT_TRUE(RemoveDirectoryTree(ZoneFolder()));
  const std::string refused = "是交接点或符号链接，部署不会通过它写入它指向的文件夹";
  // Loops over the programs and the database deployment. Each pass makes a link at the folder,
  // queues two "yes" answers that must never be asked, and expects both confirmation and the run
  // to refuse with the same reason.
  for (const bool database : {false, true}) {
    SCOPED_TRACE(database ? "database" : "programs");
    const std::string folder = database ? DatabaseFolder() : ZoneFolder();
    DirectoryLink link(folder, elsewhere);
    RecordingHost asked;
    asked.AnswerNext(true);
    asked.AnswerNext(true);
    const OperationResult confirmed = database ? ConfirmZoneDatabaseDeployment(layout_, target_, asked)
                                               : ConfirmZoneDeployment(layout_, target_, asked);
    EXPECT_EQ(confirmed.outcome, OperationOutcome::Refused);
    EXPECT_EQ(confirmed.reason, "“" + folder + "”" + refused);
    EXPECT_TRUE(Lines(asked, "ask ").empty());

    RecordingHost worked;
    RecordingWatch watch;
    const OperationResult run = database ? RunZoneDatabaseDeployment(layout_, target_, options_, worked, watch)
                                         : RunZoneDeployment(layout_, target_, options_, worked, watch);
    EXPECT_EQ(run.reason, "“" + folder + "”" + refused);
    // Even a refused run starts and ends the watch once and gives exactly one error notice.
    EXPECT_EQ(watch.ended, 1);
    ASSERT_EQ(worked.notices.size(), 1u);
    EXPECT_EQ(worked.notices[0].kind, NoticeKind::Error);
    EXPECT_EQ(ReadFixtureFolder(elsewhere), (FolderFiles{{"own.MYD", "own"}}));
  }
}

TEST_F(ZoneDeploymentTest, AnUnsafeDatabaseNameDeploysNothing) {
  target_.databaseName = "..";
  EXPECT_FALSE(ConfirmZoneDatabaseDeployment(layout_, target_, host_).IsDone());
  ASSERT_EQ(host_.notices.size(), 1u);
  EXPECT_EQ(host_.notices[0].text, kUnsafeDatabaseNameMessage);
}

// The registry gets sections 1 to 6. Their database names are top1, top2, a repeated top1, an
// empty name, "linked" and top3, and section 1 reads "[1]\r\nDir=1区\r\nSqlDBName=top1\r\n".
// Expected: top1 and top3 are copied once each, and top2 exists already, so it is left alone. The
// empty name produces no line, and "linked" is skipped with a line that the final message repeats.
TEST_F(ZoneDeploymentTest, DeployingAllDatabasesCopiesOnlyMissingFoldersOnceAndSkipsLinks) {
  std::string registry;
  int section = 0;
  for (const char* name : {"top1", "top2", "top1", "", "linked", "top3"}) {
    const std::string zone = std::to_string(++section);
    registry += "[" + zone + "]\r\nDir=" + zone + "区\r\nSqlDBName=" + name + "\r\n";
  }
  WriteFixtureFile(layout_.RegistryPath(), registry);
  MakeFixtureDirectory(layout_.mySqlDir + "\\data\\top2");
  WriteFixtureFile(layout_.mySqlDir + "\\data\\top2\\own.MYD", "own");
  const std::string elsewhere = scratch_ / "elsewhere";
  MakeFixtureDirectory(elsewhere);
  WriteFixtureFile(elsewhere + "\\own.MYD", "own");
  const std::string linked = layout_.mySqlDir + "\\data\\linked";
  DirectoryLink link(linked, elsewhere);

  const OperationResult result = DeployAllZoneDatabases(layout_, host_);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_TRUE(PathExists(DatabaseFolder() + "\\cq_user.MYD"));
  EXPECT_TRUE(PathExists(layout_.mySqlDir + "\\data\\top3\\cq_user.MYD"));
  EXPECT_FALSE(PathExists(layout_.mySqlDir + "\\data\\top2\\cq_user.MYD"));
  EXPECT_EQ(ReadFixtureFolder(elsewhere), (FolderFiles{{"own.MYD", "own"}}));
  const std::string skipped = "跳过数据库“linked”：“" + linked + "”是交接点或符号链接，部署不会通过它写入它指向的文件夹";
  EXPECT_EQ(Lines(host_, "line "), (std::vector<std::string>{"正在部署数据库：top1", skipped, "正在部署数据库：top3"}));
  EXPECT_EQ(host_.log.back(), "tell |操作完成\r\n" + skipped);
}

// The moments a deployment can be cut short at, as the disk shows them afterwards; the
// next deployment's first step leaves the zone folder wholly the old or the new one.
TEST_F(ZoneDeploymentTest, WhatADeploymentCutShortLeftIsPutBackBeforeTheNextOne) {
  // Each case rebuilds the disk as a deployment cut short at one moment would leave it, then
  // declines the question. Even so, confirmation must restore the zone folder to old or new
  // content, and staging must be gone. A partial 1区.new is dropped, a 1区.old moved aside is put
  // back, and once the new folder has taken its place the .old copy is removed.
  const FolderFiles oldFiles{{"Gameserver\\config.ini", "[old]\r\n"}, {"only-old.txt", "old"}};
  const FolderFiles newFiles{{"Gameserver\\config.ini", "[cfg]\r\n"}};
  struct Case {
    const char* moment;
    std::vector<std::pair<std::string, FolderFiles>> folders;  // below GameServer
    FolderFiles zoneFolder;                                    // after the questions
  };
  const Case cases[] = {
      {"during the copy", {{"1区", oldFiles}, {".velkarn-staging\\1区.new", {{"ACCServer\\part.exe", "ac"}}}}, oldFiles},
      {"after the old folder was renamed aside",
       {{".velkarn-staging\\1区.old", oldFiles}, {".velkarn-staging\\1区.new", newFiles}}, oldFiles},
      {"after the new folder took the place", {{"1区", newFiles}, {".velkarn-staging\\1区.old", oldFiles}}, newFiles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    ASSERT_TRUE(RemoveDirectoryTree(ZoneFolder()));
    for (const auto& [folder, files] : c.folders) {
      for (const auto& [name, bytes] : files) {
        // The path is the GameServer folder plus the case's folder plus the relative file name.
        // Its parent is everything before the last backslash, created before writing.
        const std::string path = layout_.GameServerFolder() + "\\" + folder + "\\" + name;
        MakeFixtureDirectory(path.substr(0, path.rfind('\\')));
        WriteFixtureFile(path, bytes);
      }
    }
    RecordingHost host;
    host.AnswerNext(false);
    EXPECT_FALSE(ConfirmZoneDeployment(layout_, target_, host).IsDone()) << "declined";
    // In every case the question is still asked, so after recovery the zone counts as deployed.
    EXPECT_EQ(Lines(host, "ask "), std::vector<std::string>{"区服部署|该区已经部署，是否重新部署该区服？"});
    EXPECT_EQ(ReadFixtureFolder(ZoneFolder()), c.zoneFolder);
    EXPECT_FALSE(PathExists(Staging()));
  }
}

// A leftover 1区.new holding an open file cannot be deleted. Both confirmation and the run fail,
// each with one notice naming the leftover, and the run's result carries its path. The zone folder
// keeps its files.
TEST_F(ZoneDeploymentTest, ALeftoverHeldOpenIsNamedAndTheZoneFolderKeepsItsFiles) {
  WriteFixtureFile(ZoneFolder() + "\\only-old.txt", "old");
  const std::string leftover = Staging() + "\\1区.new";
  MakeFixtureDirectory(leftover);
  WriteFixtureFile(leftover + "\\held.dat", "held");
  HeldOpenFile held(leftover + "\\held.dat");

  EXPECT_EQ(ConfirmZoneDeployment(layout_, target_, host_).outcome, OperationOutcome::Failed);
  const OperationResult run = RunZoneDeployment(layout_, target_, options_, host_, watch_);

  EXPECT_EQ(run.outcome, OperationOutcome::Failed);
  EXPECT_EQ(run.path, leftover);
  ASSERT_EQ(host_.notices.size(), 2u);
  for (const auto& notice : host_.notices) {
    EXPECT_NE(notice.text.find("上次未完成的部署留下的文件夹未能删除"), std::string::npos) << notice.text;
    EXPECT_NE(notice.text.find(leftover), std::string::npos) << notice.text;
  }
  EXPECT_EQ(ReadFixtureFolder(ZoneFolder()), (FolderFiles{{"only-old.txt", "old"}}));
}

// A copy that fails half way changes nothing: the deployment before it stays whole.
TEST_F(ZoneDeploymentTest, AFailedCopyLeavesTheDeployedZoneAsItWas) {
  MakeFixtureDirectory(ZoneFolder() + "\\Gameserver");
  WriteFixtureFile(ZoneConfig(), "[old]\r\n");
  const FolderFiles before = ReadFixtureFolder(ZoneFolder());
  // Holding the template's AccountServer.exe open makes the copy fail part way through, while the
  // deployed zone already has its config.ini.
  HeldOpenFile unreadable(ProgramTemplateFolder(layout_) + "\\ACCServer\\AccountServer.exe");

  const OperationResult result = RunZoneDeployment(layout_, target_, options_, host_, watch_);

  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(ReadFixtureFolder(ZoneFolder()), before);
  EXPECT_FALSE(PathExists(Staging()));
  EXPECT_EQ(std::count(host_.log.begin(), host_.log.end(), "tell 部署完成|服务器部署完成！"), 0);
}

// "部署所有区MYSQL" after a redeployment cut short between its renames: the database
// renamed aside is put back and kept, not replaced by the template.
TEST_F(ZoneDeploymentTest, DeployingAllDatabasesPutsBackADatabaseRenamedAside) {
  // Database staging holds top1.old with the operator's data and a partial top1.new. Deploying all
  // restores top1.old as the database folder, discards top1.new and staging, and copies nothing.
  // The final message therefore carries no extra lines.
  WriteFixtureFile(layout_.RegistryPath(), "[1]\r\nDir=1区\r\nSqlDBName=top1\r\n");
  MakeFixtureDirectory(DatabaseStaging() + "\\top1.old");
  WriteFixtureFile(DatabaseStaging() + "\\top1.old\\own.MYD", "own");
  MakeFixtureDirectory(DatabaseStaging() + "\\top1.new");
  WriteFixtureFile(DatabaseStaging() + "\\top1.new\\cq_user.MYD", "part");

  const OperationResult result = DeployAllZoneDatabases(layout_, host_);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_EQ(ReadFixtureFolder(DatabaseFolder()), (FolderFiles{{"own.MYD", "own"}}));
  EXPECT_FALSE(PathExists(DatabaseStaging()));
  EXPECT_TRUE(Lines(host_, "line ").empty());
  EXPECT_EQ(host_.log.back(), "tell |操作完成");
}

// While the first turn is held, no second turn is granted. Resetting the first turn releases it,
// so a new turn can be taken.
TEST_F(ZoneDeploymentTest, OnlyOneDeploymentRunsAtATime) {
  auto first = TakeDeploymentTurn();
  ASSERT_TRUE(first);
  EXPECT_FALSE(TakeDeploymentTurn());
  first.reset();
  EXPECT_TRUE(TakeDeploymentTurn());
}

TEST(DeploymentPercent, StaysWithinZeroAndOneHundred) {
  struct Case {
    std::int64_t source, target;
    int percent;
  };
  // A non-positive source or a zero target gives 0. 99 of 200 gives 49, rounded down from 49.5.
  // Equal sizes give 100, and a target larger than the source is capped at 100. 2^40 of 5·2^40
  // gives 20, with values beyond 32 bits.
  const Case cases[] = {{0, 50, 0}, {-1, 50, 0}, {200, 0, 0}, {200, 99, 49}, {200, 200, 100}, {200, 900, 100},
                        {std::int64_t{5} << 40, std::int64_t{1} << 40, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(DeploymentPercent(c.source, c.target), c.percent) << c.source << " " << c.target;
  }
}

// Install builds the install description for package "1640", taking the manifest address and
// public key from the test. installer_ lays the recording panel over host_, so installer lines end
// up in host_'s log.
class InstallerTest : public ZoneDeploymentTest {
 protected:
  ArchitectureInstall Install(const std::string& manifestAddress = "http://127.0.0.1:1/packages.txt",
                              const std::string& publicKey = "") const {
    return {layout_, *FindArchitecturePackage("1640"), manifestAddress, publicKey};
  }
  RecordingPanel panel_;
  StepWindowHost installer_{panel_.Over(host_)};
};

// With the template and my.ini already present, no download window opens, the MySQL panel gets
// nothing, only the initialisation line appears, and the server label keeps its old value.
TEST_F(InstallerTest, WithTemplateAndMySqlPresentNothingIsDownloadedAndTheLabelStays) {
  WriteFixtureFile(layout_.ToolFolder() + "\\模板\\ACCServer\\AccountServer.exe", "acc");
  MakeFixtureDirectory(layout_.mySqlDir);
  WriteFixtureFile(layout_.mySqlDir + "\\my.ini", "[mysqld]\r\n");

  const OperationResult result = RunArchitectureInstaller(Install(), installer_);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_TRUE(installer_.captions.empty());
  EXPECT_TRUE(panel_.mySql.empty());
  EXPECT_EQ(Lines(host_, "line "), std::vector<std::string>{" 正在初始化设置..."});
  EXPECT_NE(ReadFixtureFile(layout_.ServerConfigPath()).find("biaoshi=未知服务端"), std::string::npos);
}

// The package of the package service's install.txt has its files below "VkGuiInstall".
TEST_F(InstallerTest, WithoutTemplateThePackageIsFetchedAndItsLabelWrittenThenMySqlUnpacked) {
  // The template is removed to force a download from the local package service. The progress hook
  // records whether the downloaded archive exists at PackageArchivePath while a step is running.
  // The package unpacks below D:\VkGuiInstall, which is cleared before and after the test.
  ASSERT_TRUE(RemoveDirectoryTree(ProgramTemplateFolder(layout_)));
  const std::string unpacked = "D:\\VkGuiInstall";
  RemoveDirectoryTree(unpacked);
  PackageServiceClient service;
  bool archiveSeenWhileExtracting = false;
  installer_.onStepProgress = [&] {
    archiveSeenWhileExtracting = archiveSeenWhileExtracting || PathExists(PackageArchivePath());
  };

  const OperationResult result =
      RunArchitectureInstaller(Install(service.Url("install.txt"), service.PublicKey()), installer_);

  EXPECT_EQ(installer_.captions, std::vector<std::string>{kDownloadWindowCaption});
  EXPECT_TRUE(PathExists(unpacked + "\\Tool\\模板\\ACCServer\\AccountServer.exe")) << "unpacked into D:\\";
  EXPECT_TRUE(archiveSeenWhileExtracting) << "the archive is stored at the installer's path";
  EXPECT_TRUE(PackageArchivePath().ends_with("VARazore.zip"));
  EXPECT_FALSE(PathExists(PackageArchivePath()));
  EXPECT_NE(ReadFixtureFile(layout_.ServerConfigPath()).find("biaoshi=1640服务端"), std::string::npos);
  // No MYSQL.dat came with this package: the failure is a line and the result.
  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  const auto lines = Lines(host_, "line ");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], " 正在初始化设置...");
  EXPECT_EQ(lines[1], " 正在解压数据库文件...");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " 正在安装数据库服务..."), 1);
  EXPECT_EQ(lines.back(), " 正在启动数据库...");
  EXPECT_EQ(panel_.mySql.size(), 1u);
  RemoveDirectoryTree(unpacked);
}

// On "yes", the whole server root is deleted, but the MySQL folder, which lies beside it, keeps
// its my.ini. The second half queues no answer for a recreated config and expects it not to be
// deleted.
TEST_F(InstallerTest, AReinstallDeletesTheServerRootButNotMySqlOutsideIt) {
  WriteFixtureFile(layout_.mySqlDir + "\\my.ini", "[mysqld]\r\n");
  host_.AnswerNext(true);
  ASSERT_TRUE(PrepareArchitectureInstall(Install(), host_).IsDone());
  EXPECT_EQ(host_.log, (std::vector<std::string>{"ask 安装服务器架构|服务器架构已经安装，是否删除并重新下载并安装服务器架构？",
                                                 "line  正在删除原架构文件...", "line  删除架构文件完成..."}));
  EXPECT_FALSE(PathExists(layout_.serverRoot));
  EXPECT_TRUE(PathExists(layout_.mySqlDir + "\\my.ini"));

  RecordingHost declined;
  MakeFixtureDirectory(layout_.serverRoot + "\\config");
  WriteFixtureFile(layout_.ServerConfigPath(), "");
  EXPECT_FALSE(PrepareArchitectureInstall(Install(), declined).IsDone());
  EXPECT_TRUE(PathExists(layout_.ServerConfigPath()));
}

// An open AccountServer.exe stops the deletion part way. Only the GameServer branch leading to
// that file remains, other files are gone, and the install stops with one error notice that counts
// one remaining item and names it.
TEST_F(InstallerTest, AReinstallWhoseDeletionStopsHalfWayNamesWhatIsLeftAndGoesNoFurther) {
  const std::string held = ZoneFolder() + "\\ACCServer\\AccountServer.exe";
  MakeFixtureDirectory(ZoneFolder() + "\\ACCServer");
  WriteFixtureFile(held, "running");
  WriteFixtureFile(ZoneFolder() + "\\ACCServer\\account.ini", "[Database]\r\n");
  HeldOpenFile running(held);
  host_.AnswerNext(true);

  const OperationResult result = PrepareArchitectureInstall(Install(), host_);

  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(SubdirectoryNames(layout_.serverRoot), std::vector<std::string>{"GameServer"});
  EXPECT_FALSE(PathExists(layout_.ServerConfigPath()));
  EXPECT_FALSE(PathExists(ZoneFolder() + "\\ACCServer\\account.ini"));
  EXPECT_TRUE(PathExists(held));
  EXPECT_EQ(Lines(host_, "line "), (std::vector<std::string>{" 正在删除原架构文件...", " 原架构文件未能删除，安装已停止。"}));
  ASSERT_EQ(host_.notices.size(), 1u);
  EXPECT_EQ(host_.notices[0].title, "安装服务器架构");
  EXPECT_EQ(host_.notices[0].kind, NoticeKind::Error);
  EXPECT_EQ(host_.notices[0].text, "安装已停止，服务器根目录“" + layout_.serverRoot +
                                       "”只删除了一部分，还剩1个文件或文件夹没有删除：\r\n" + held);
}

}  // namespace
}  // namespace velkarn
