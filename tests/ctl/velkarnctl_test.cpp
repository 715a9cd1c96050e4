/*
 * Tests velkarnctl by calling ctl::RunVelkarnCtl in the same process, with string streams for
 * input, output and error, against a scratch server root that ZoneListFixture and MakeServerRoot
 * build. Exit codes follow a fixed scheme: 0 when done, 1 when refused, 2 when failed, and 64 for
 * a bad call. Results go to the output stream as UTF-8 JSON, and the text for the operator goes to
 * the error stream. Collect and Files take a snapshot of every file under the scratch folder, so a
 * test can prove that a call wrote nothing, or that a command wrote the same bytes the windows
 * write. Reset restores the fixture's files between a run through the windows and the matching run
 * through the console.
 */
#include "ctl/velkarnctl.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "gui/page_zone_config_options.h"
#include "clienttools/server_list_codec.h"
#include "clienttools/server_dat_bytes.h"
#include "ctl/json_output.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "util/file_utils.h"
#include "gui/zone_editor.h"
#include "gui/zone_menu_actions.h"
#include "support/action_record_fixture.h"
#include "zones/zone_list_fixture.h"

namespace velkarn {
namespace {

using platform::MessageAnswer;
using platform::headless::HeadlessWindow;
using testing::MakeFixtureDirectory;
using testing::ReadFixtureFile;
using testing::WriteFixtureFile;

// Every file below a folder, by its path relative to it, with its bytes.
void Collect(const std::string& folder, const std::string& relative, std::map<std::string, std::string>& files) {
  // The "\\*" pattern lists every entry. A folder that cannot be listed returns an empty optional
  // and adds nothing to the snapshot.
  const auto entries = platform::ListMatchingEntries(folder + "\\*");
  if (!entries) return;
  for (const auto& entry : *entries) {
    // Skipping these entries keeps the walk from recursing into the folder itself or into its
    // parent.
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = folder + "\\" + entry.name;
    // For example, Collect(root, "", files) names the entry "GameServer", and the next level below
    // it "GameServer\\1区".
    const std::string name = relative.empty() ? entry.name : relative + "\\" + entry.name;
    if (entry.attributes.directory) {
      // A folder is recorded with a trailing backslash and empty bytes. Creating or removing even
      // an empty folder then changes the snapshot, and the key cannot collide with a file of the
      // same name.
      files[name + "\\"] = "";
      Collect(path, name, files);
    } else {
      files[name] = ReadFixtureFile(path);
    }
  }
}

// The outcome of one in-process run: its exit code and both captured streams.
struct CtlRun {
  int exitCode = 0;
  std::string out;  // UTF-8
  std::string err;  // UTF-8
};

// A deployed 345 server root with zone 1, and the settings files beside a console.
class VelkarnCtlTest : public ::testing::Test {
 protected:
  VelkarnCtlTest() : f("ctl") { MakeServerRoot(); }

  void MakeServerRoot() {
    // Zone 1 gets its ACCServer and Gameserver folders. 2区 stays empty, and the add tests use it
    // as the target folder.
    for (const char* folder : {"GameServer\\1区", "GameServer\\1区\\ACCServer", "GameServer\\1区\\Gameserver",
                               "GameServer\\2区"}) {
      MakeFixtureDirectory(f.Root(folder));
    }
    // The package label that commands read. The tool test later replaces it with a newer package.
    f.WritePackageLabel("345服务端");
    // Zone 1's SqlDBPass is "secret". The list and show test checks that this text never reaches
    // the output.
    f.WriteRegistry("[1]\r\nServerName=一区\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\nPointPort=6001\r\n"
                    "SqlDBIp=127.0.0.1\r\nSqlDBPort=3306\r\nSqlDBUser=test\r\nSqlDBPass=secret\r\n"
                    "SqlDBName=top1\r\nAppMonitor=0\r\nEnabledDouble=1\r\nRunGateIcoIndex=1\r\n");
    // This ACC config has no LoginIP1 or LOGINLISTENPORT keys. write-config and modify must add
    // the address, and zones check reports the missing listen port.
    WriteFixtureFile(f.Root("GameServer\\1区\\ACCServer\\config.ini"), "[System]\r\nOwn=own\r\n");
    // These bytes are compared verbatim later, to show that --no-msg-patch leaves the program
    // untouched.
    WriteFixtureFile(f.Root("GameServer\\1区\\Gameserver\\MsgServer.exe"), std::string("MZ\x79\x00\xBB\x01\x02\x03\x04", 9));
    // Q_IP and Q_IP1 are the saved addresses. Later checks expect them as LoginIP1 and
    // SecondMSgIP, and change-address rewrites Q_IP.
    WriteFixtureFile(f.console.settingsFilePath, "[Time]\r\nQ_IP=1.1.1.1\r\nQ_IP1=2.2.2.2\r\n外网=真\r\n单机=假\r\n");
    // This settings file in the scratch folder points the commands at the fixture's own server
    // root and MySQL folder, because Run passes the scratch path as the program folder.
    WriteFixtureFile(f.scratch / "VelkarnSettings.ini",
                     "[Settings]\r\nServerRoot=" + f.console.settings.serverRoot + "\r\nMySqlDir=" +
                         f.console.settings.mySqlDir + "\r\nDefaultDatabasePassword=vjrx\r\n");
    // Keeps the in-memory settings used by the window-driven edits equal to the file the commands
    // read, so both paths write the same password.
    f.console.settings.defaultDatabasePassword = "vjrx";
  }

  // The input string becomes the command's standard input. This is how "serverlist build -"
  // receives JSON.
  CtlRun Run(std::vector<std::string> arguments, std::string input = {}) {
    std::istringstream in(std::move(input));
    std::ostringstream out, err;
    CtlRun run;
    run.exitCode = ctl::RunVelkarnCtl(arguments, f.scratch.Path(), in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    Collect(f.scratch.Path(), "", files);
    return files;
  }

  // Puts the scratch folder back to the state the fixture made.
  void Reset() {
    RemoveDirectoryTree(f.Root(""));
    for (const char* folder : {"", "config", "GameServer"}) MakeFixtureDirectory(f.Root(folder));
    MakeServerRoot();
  }

  testing::ZoneListFixture f;
};

// Literals in this file are taken as GBK and converted for comparison, because the commands print
// UTF-8.
static std::string Utf8(std::string_view gbk) { return platform::GbkToUtf8Lossy(gbk); }

TEST_F(VelkarnCtlTest, BadCallsGiveUsageAnd64AndWriteNothing) {
  const auto before = Files();
  // Each call is malformed. Cases include a missing or unknown subcommand, a missing or extra
  // section, an option the command lacks, the same option twice in different case, an option
  // missing its value, and a flag not accepted by that command.
  const std::vector<std::vector<std::string>> calls = {
      {},
      {"zones"},
      {"zones", "bogus"},
      {"zones", "show"},
      {"zones", "show", "1", "2"},
      {"zones", "remove", "1", "--yes"},
      {"zones", "add", "--Nope", "x"},
      {"zones", "add", "--Dir", "a", "--dir", "b"},
      {"zones", "list", "--section"},
      {"zones", "list", "--no-shell"},
      {"zones", "add", "--RunGateIcoIndex", "9", "--section", "9"},
      {"help", "--section", "1"},
      {"manifest"},
      {"manifest", "show", "1"},
      {"manifest", "verify", "--no-shell"},
  };
  for (const auto& call : calls) {
    std::string joined;
    for (const auto& word : call) joined += word + " ";
    SCOPED_TRACE(joined);
    const CtlRun run = Run(call);
    // Every bad call must give 64, print nothing to output, and put a prefixed message on the
    // error stream.
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("velkarnctl: ")) << run.err;
  }
  // One snapshot, compared after all the calls, proves that none of them wrote or created
  // anything.
  EXPECT_EQ(Files(), before);
}

TEST_F(VelkarnCtlTest, HelpListsEveryCommand) {
  const CtlRun run = Run({"help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* command : {"settings show", "zones list", "zones show", "zones add", "zones modify",
                              "zones remove", "zones write-config", "zones check", "zones change-address", "serverlist dump",
                              "serverlist build", "serverlist from-registry", "manifest show", "manifest verify",
                              "start", "stop", "zone-start", "zone-stop", "zone-watch", "mysql", "web", "update check",
                              "patch build", "db backup", "db restore", "db backups", "tool", "history"}) {
    // Each command must appear in the help text with the "velkarnctl " prefix in front of it.
    EXPECT_NE(run.out.find(std::string("velkarnctl ") + command), std::string::npos) << command;
  }
}

TEST_F(VelkarnCtlTest, ListAndShowGiveUtf8JsonWithoutThePassword) {
  const CtlRun list = Run({"zones", "list"});
  EXPECT_EQ(list.exitCode, 0);
  // The exact JSON, with its key order, two-space indentation and final newline. The list carries
  // no password field, and both deployment flags are false for the fixture's zone.
  EXPECT_EQ(list.out, Utf8("{\n  \"result\": \"done\",\n  \"zones\": [\n    {\n      \"section\": \"1\",\n"
                           "      \"ServerName\": \"一区\",\n      \"AccPort\": \"7001\",\n      \"MsgPort\": \"9529\",\n"
                           "      \"PointPort\": \"6001\",\n      \"SqlDBName\": \"top1\",\n      \"Dir\": \"1区\",\n"
                           "      \"packageLabel\": \"345服务端\",\n      \"programState\": \"未部署\",\n"
                           "      \"programDeployed\": false,\n      \"databaseState\": \"未部署\",\n"
                           "      \"databaseDeployed\": false\n    }\n  ]\n}\n"));
  const CtlRun show = Run({"zones", "show", "1"});
  EXPECT_EQ(show.exitCode, 0);
  // show masks the password with eight asterisks, and the real value appears nowhere in the
  // output.
  EXPECT_NE(show.out.find("\"SqlDBPass\": \"********\""), std::string::npos) << show.out;
  EXPECT_EQ(show.out.find("secret"), std::string::npos);
  // AccServer is printed with an empty value, because the fixture's registry entry has no such
  // key.
  EXPECT_NE(show.out.find(Utf8("\"AccServer\": \"\"")), std::string::npos);

  const CtlRun missing = Run({"zones", "show", "99"});
  // An unknown section is a refusal, exit 1, with its reason in the JSON.
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, Utf8("{\n  \"result\": \"refused\",\n  \"reason\": \"没有这个区：99\"\n}\n"));
}

// The windows run first, and a snapshot is taken after each step. After Reset, the equivalent
// commands run, and each result must match the snapshot of the same step byte for byte.
TEST_F(VelkarnCtlTest, AddModifyAndRemoveWriteWhatTheWindowsWrite) {
  // The windows: add zone 7 in 2区, modify zone 1, delete zone 7.
  PageZoneConfigOptions pageOptions(f.settingsPage, f.zoneList);
  // Each menu choice opens a ZoneEditor for the chosen mode and zone. Saving reports the section
  // back to the zone list.
  f.zoneList.AddMenuActions(ZoneEditorMenuActions([&](ZoneEditorMode mode, const CurrentZone& zone) {
    ZoneEditor editor({f.windows, f.mainWindow.Window(), f.console.settings, f.console.busyZones, pageOptions}, mode,
                      zone.Target(), [&](const std::string& section) { f.zoneList.ZoneSaved(section); });
    editor.Run();
  }));
  f.zoneList.RefreshZoneList();
  std::vector<std::map<std::string, std::string>> byWindows;
  // The modal handler and the menu item are queued before the right-click, because the menu and
  // the editor open inside RightClickRow.
  f.windows.DriveNextModal([](HeadlessWindow& w) {
    // Item 1 corresponds to the command run's --Dir 2区, since the snapshots must agree.
    w.Find<platform::ComboBox>("区服目录：")->ChooseItem(1);
    w.Find<platform::TextBox>("区    号：")->TypeText("7");
    w.Find<platform::TextBox>("ACC端 口：")->TypeText("7007");
    w.Find<platform::TextBox>("MSG端 口：")->TypeText("9537");
    w.Find<platform::TextBox>("内部端口：")->TypeText("6007");
    w.Find<platform::Button>("按钮_保存")->Click();
  });
  f.windows.ChooseNextMenuItem("增加一个区");
  f.zoneList.list.RightClickRow(0);
  byWindows.push_back(Files());
  f.windows.DriveNextModal([](HeadlessWindow& w) {
    w.Find<platform::TextBox>("ACC端 口：")->TypeText("7009");
    w.Find<platform::Button>("按钮_保存")->Click();
  });
  f.windows.ChooseNextMenuItem("修改");
  // The modify step edits row 0, which is zone 1. Setting ACC to 7009 matches `zones modify 1
  // --accport 7009`, which also shows that option names are matched regardless of case.
  f.zoneList.list.RightClickRow(0);
  byWindows.push_back(Files());
  // Answers the delete confirmation Yes. Row 1 holds zone 7 once it has been added.
  f.windows.AnswerNextMessage(MessageAnswer::Yes);
  f.windows.ChooseNextMenuItem("删除");
  f.zoneList.list.RightClickRow(1);
  byWindows.push_back(Files());
  using platform::MessageForm;
  // Checking the shown messages confirms that each window step really completed, so the snapshots
  // hold finished work.
  EXPECT_EQ(f.windows.Messages(),
            (std::vector<platform::headless::ShownMessage>{{"操作成功", "信息：", MessageForm::Information},
                                                           {"操作成功", "信息：", MessageForm::Information},
                                                           {"是否删除该服务器？", "删除服务器", MessageForm::YesNo},
                                                           {"删除服务器完成", "完成", MessageForm::Information}}));

  // Both runs start from the same files, so any difference in the snapshots comes from the
  // commands.
  Reset();
  const CtlRun add = Run({"zones", "add", "--section", "7", "--Dir", "2区", "--AccPort", "7007", "--MsgPort", "9537",
                          "--PointPort", "6007"});
  EXPECT_EQ(add.exitCode, 0) << add.err;
  EXPECT_EQ(Files(), byWindows[0]);
  const CtlRun modify = Run({"zones", "modify", "1", "--accport", "7009"});
  EXPECT_EQ(modify.exitCode, 0) << modify.err;
  EXPECT_EQ(Files(), byWindows[1]);
  // modify also rewrites the zone's ACC config with the Q_IP saved in the console settings.
  EXPECT_NE(ReadFixtureFile(f.Root("GameServer\\1区\\ACCServer\\config.ini")).find("LoginIP1=1.1.1.1"),
            std::string::npos)
      << "the address saved in Velkarn.ini, as the settings page shows it";
  const CtlRun remove = Run({"zones", "remove", "7"});
  EXPECT_EQ(remove.exitCode, 0) << remove.err;
  EXPECT_EQ(Files(), byWindows[2]);
}

TEST_F(VelkarnCtlTest, WriteConfigUsesThePackageWriterAndTheSavedAddresses) {
  const CtlRun run = Run({"zones", "write-config", "1", "--no-msg-patch"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string accConfig = ReadFixtureFile(f.Root("GameServer\\1区\\ACCServer\\config.ini"));
  // Both saved addresses from the console settings file land in the ACC config, in this order.
  EXPECT_NE(accConfig.find("LoginIP1=1.1.1.1\r\nSecondMSgIP=2.2.2.2\r\n"), std::string::npos) << accConfig;
  EXPECT_EQ(ReadFixtureFile(f.Root("GameServer\\1区\\Gameserver\\MsgServer.exe")),
            std::string("MZ\x79\x00\xBB\x01\x02\x03\x04", 9))
      << "--no-msg-patch";
  // The configuration write also produces shell.dat beside the message server.
  EXPECT_TRUE(testing::PathExists(f.Root("GameServer\\1区\\Gameserver\\shell.dat")));
}

TEST_F(VelkarnCtlTest, RefusalsAndFailuresGiveTheirExitCodes) {
  const auto before = Files();
  // AccPort 7001 already belongs to zone 1. The add is refused with exit 1, and the snapshot shows
  // nothing written.
  const CtlRun duplicate = Run({"zones", "add", "--section", "8", "--Dir", "2区", "--AccPort", "7001",
                                "--MsgPort", "9999", "--PointPort", "1"});
  EXPECT_EQ(duplicate.exitCode, 1);
  EXPECT_NE(duplicate.out.find(Utf8("\"reason\": \"该区的ACC端口已经分配，请修改为其它端口。\"")), std::string::npos);
  EXPECT_EQ(Files(), before);

  // Because DirSet.ini is read-only, the registry write fails. A failure exits 2 and names the
  // file both in the JSON and on the error stream.
  testing::MakeReadOnly(f.Root("config\\DirSet.ini"));
  const CtlRun failed = Run({"zones", "modify", "1", "--ServerName", "新名"});
  EXPECT_EQ(failed.exitCode, 2);
  EXPECT_NE(failed.out.find("\"result\": \"failed\""), std::string::npos);
  EXPECT_NE(failed.out.find("DirSet.ini\""), std::string::npos) << failed.out;
  EXPECT_NE(failed.err.find("DirSet.ini"), std::string::npos) << "the operator reads it too";
}

TEST_F(VelkarnCtlTest, AManifestThatCantBeFetchedIsAFailure) {
  // A loopback address on port 1, where the fetch is expected to fail.
  const std::string address = "http://127.0.0.1:1/packages.txt";
  WriteFixtureFile(f.scratch / "manifest.ini", "[Settings]\r\nManifestAddress=" + address + "\r\n");
  for (const char* command : {"show", "verify"}) {
    SCOPED_TRACE(command);
    // --settings selects another settings file, the one holding ManifestAddress.
    const CtlRun run = Run({"manifest", command, "--settings", f.scratch / "manifest.ini"});
    EXPECT_EQ(run.exitCode, 2);
    // A fetch failure still prints the whole report. It has reached false, a null signature, no
    // entries and one error notice. The error stream repeats the notice as lines starting with "!
    // ".
    EXPECT_EQ(run.out, Utf8("{\n  \"result\": \"failed\",\n  \"reason\": \"未能取得软件包清单\",\n"
                            "  \"path\": \"" + address + "\",\n  \"address\": \"" + address + "\",\n"
                            "  \"reached\": false,\n  \"signature\": null,\n  \"entries\": [],\n"
                            "  \"notices\": [\n    {\n      \"title\": \"软件包清单\",\n"
                            "      \"text\": \"未能取得软件包清单\\r\\n" + address + "\",\n"
                            "      \"kind\": \"error\"\n    }\n  ]\n}\n"));
    EXPECT_EQ(run.err, Utf8("! 软件包清单：未能取得软件包清单\n! " + address + "\n"));
  }
}

// Two editions; texts in Chinese, with a byte pair that is no GBK character, a zero byte,
// and extreme numbers. Ordinals run 1, 2, … as the console writes them.
std::string SampleServerDat() {
  testing::FileBytes file;
  // The first edition holds two big zones: ordinal 1 with two small zones, and ordinal 2 with
  // none.
  file.Number(2)
      .Number(1).Text("电信区").Number(2)
      .SmallZoneRecord(1, SmallZone{{"一区", "魔域一区", "1.2.3.4", "5.6.7.8", "9.9.9.9", "", ""}}, 150, {1, 2, 3, 4})
      .SmallZoneRecord(2, SmallZone{{std::string("\xFF\x30\0z", 4), "x", "", "", "", "", ""}}, -2147483647 - 1,
                       {255, 0, 0, 1})
      .Number(2).Text("网通").Number(0);
  // The second edition holds one big zone with an empty name and one empty small zone record,
  // which covers empty texts.
  file.Number(1).Number(1).Text("").Number(1).EmptySmallZoneRecord();
  return file.str();
}

TEST_F(VelkarnCtlTest, ServerListDumpThenBuildGivesTheSameBytes) {
  const std::string original = f.scratch / "Server.dat";
  WriteFixtureFile(original, SampleServerDat());
  const CtlRun dump = Run({"serverlist", "dump", original});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find(Utf8("\"电信区\"")), std::string::npos) << dump.out;
  // Text that does not decode is kept as its raw bytes in hex, so a rebuild can restore it
  // exactly.
  EXPECT_NE(dump.out.find("\"bytes\": \"ff30007a\""), std::string::npos) << "kept as its bytes";

  const std::string rebuilt = f.scratch / "Rebuilt.dat";
  // "-" makes build read its JSON from standard input, which is fed the dump's output.
  const CtlRun build = Run({"serverlist", "build", "-", rebuilt}, dump.out);
  ASSERT_EQ(build.exitCode, 0) << build.err;
  // A dump followed by a build must reproduce the original file exactly, including the odd text
  // and the extreme number.
  EXPECT_EQ(ReadFixtureFile(rebuilt), SampleServerDat());
  EXPECT_NE(build.out.find("\"editions\": 2"), std::string::npos) << build.out;
}

TEST_F(VelkarnCtlTest, ServerListBadInputIsRefusedAndWritesNothing) {
  const std::string target = f.scratch / "Server.dat";
  WriteFixtureFile(target, "old");
  // bigZones holds a number where a list is expected. The refusal names the JSON path, and the
  // existing target keeps its old bytes.
  WriteFixtureFile(f.scratch / "bad.json", "{\"editions\": [{\"bigZones\": 3}]}");
  const CtlRun badJson = Run({"serverlist", "build", f.scratch / "bad.json", target});
  EXPECT_EQ(badJson.exitCode, 1);
  EXPECT_NE(badJson.out.find("editions[0].bigZones"), std::string::npos) << badJson.out;
  EXPECT_EQ(ReadFixtureFile(target), "old");

  // A file cut to its first 30 bytes is damaged input: it is refused with exit 1, not failed.
  WriteFixtureFile(target, SampleServerDat().substr(0, 30));
  const CtlRun damaged = Run({"serverlist", "dump", target});
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_NE(damaged.out.find("\"result\": \"refused\""), std::string::npos);

  const CtlRun missing = Run({"serverlist", "dump", f.scratch / "none.dat"});
  // A missing file is a failure, exit 2, unlike the damaged file above.
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("none.dat"), std::string::npos);
}

TEST_F(VelkarnCtlTest, ZonesCheckFindsAMessageServerPatchedOntoAnotherZonesPort) {
  // Both zones' programs get the same bytes. The expected report reads them as listening on 9529.
  const std::string listensOn9529("MZ\x79\x00\xBB\x39\x25\x00\x00", 9);
  // Replaces the registry with two zones whose ports are all distinct, so the only clash comes
  // from the programs.
  f.WriteRegistry("[1]\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\nPointPort=6001\r\nSqlDBName=top1\r\n"
                  "[2]\r\nDir=2区\r\nAccPort=7002\r\nMsgPort=9530\r\nPointPort=6002\r\nSqlDBName=top2\r\n");
  // Zone 2's program listens on zone 1's message port, whatever its registry entry says.
  WriteFixtureFile(f.Root("GameServer\\1区\\Gameserver\\MsgServer.exe"), listensOn9529);
  MakeFixtureDirectory(f.Root("GameServer\\2区\\Gameserver"));
  WriteFixtureFile(f.Root("GameServer\\2区\\Gameserver\\MsgServer.exe"), listensOn9529);
  const CtlRun run = Run({"zones", "check"});
  // Any finding makes the check exit 1.
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_NE(run.out.find(R"("kind": "portClash",)"), std::string::npos) << run.out;
  // The report as the operator reads it.
  EXPECT_NE(run.err.find(Utf8("端口 9529 被多处使用：1区 MsgPort（config\\DirSet.ini）、2区 MsgServer.exe"
                              "（GameServer\\2区\\Gameserver\\MsgServer.exe）")),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(Utf8("2区 MsgServer.exe 监听端口 9529，登记的 MsgPort 是 9530")), std::string::npos);
  // Zone 1's configuration file lacks what the registry says.
  EXPECT_NE(run.err.find(Utf8("1区 ACCServer\\config.ini [System] LOGINLISTENPORT=，登记的是 7001")),
            std::string::npos);

  // Agreeing files and programs: nothing to report.
  Reset();
  // Only zone 1 remains, its program agrees with MsgPort 9529, and there is no ACC config left to
  // compare. The check finds nothing and exits 0.
  f.WriteRegistry("[1]\r\nDir=1区\r\nMsgPort=9529\r\n");
  WriteFixtureFile(f.Root("GameServer\\1区\\Gameserver\\MsgServer.exe"), listensOn9529);
  RemoveDirectoryTree(f.Root("GameServer\\2区"));
  RemoveDirectoryTree(f.Root("GameServer\\1区\\ACCServer"));
  const CtlRun clean = Run({"zones", "check"});
  EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
  EXPECT_NE(clean.out.find(R"("findings": [])"), std::string::npos) << clean.out;
}

TEST_F(VelkarnCtlTest, ServerListFromRegistryPutsTheZonesIntoTheNamedBigZone) {
  ServerList list;
  list.editions.resize(1);
  // The source list has one big zone with a single old small zone, so the result shows whether
  // that zone is replaced.
  list.editions[0].bigZones.push_back(BigZone("电信区", {SmallZone{{"旧区", "旧区", "9.9.9.9:1", "", "", "0", "0.0.0.0"}}}));
  const std::string source = f.scratch / "Server.dat";
  const std::string target = f.scratch / "新Server.dat";
  WriteFixtureFile(source, SaveServerList(list));

  // The arguments are: source file, registry section, big zone name, target file.
  const CtlRun run = Run({"serverlist", "from-registry", source, "1", "电信区", target});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ServerList written;
  // A damage position of 0 means the written file loaded without damage.
  ASSERT_EQ(LoadServerList(ReadFixtureFile(target), written).damagePosition, 0u);
  ASSERT_EQ(written.editions.at(0).bigZones.size(), 1u);
  // The zone name appears twice, followed by Q_IP and Q_IP1 with zone 1's AccPort and then Q_IP
  // again. The old small zone is gone.
  const SmallZone expected{{"一区", "一区", "1.1.1.1:7001", "2.2.2.2:7001", "1.1.1.1:7001", "0", "0.0.0.0"}};
  EXPECT_EQ(written.editions[0].bigZones[0].SmallZones(), std::vector<SmallZone>{expected});
  // The source file is left byte for byte as it was.
  EXPECT_EQ(ReadFixtureFile(source), SaveServerList(list));

  const std::string other = f.scratch / "other.dat";
  // Section 2 is not in the registry, so the command is refused and no target file is created.
  EXPECT_EQ(Run({"serverlist", "from-registry", source, "2", "电信区", other}).exitCode, 1);
  EXPECT_FALSE(testing::PathExists(other));
}

TEST_F(VelkarnCtlTest, ZonesChangeAddressRewritesTheZoneFilesAndKeepsTheAddress) {
  ASSERT_EQ(Run({"zones", "write-config", "1"}).exitCode, 0);
  const std::string config = f.Root("GameServer\\1区\\ACCServer\\config.ini");
  ASSERT_NE(ReadFixtureFile(config).find("LoginIP1=1.1.1.1"), std::string::npos);

  const CtlRun run = Run({"zones", "change-address", "--address", "203.0.113.9"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(ReadFixtureFile(config).find("LoginIP1=203.0.113.9"), std::string::npos);
  // The output lists each changed key together with its old value.
  EXPECT_NE(run.out.find(R"("key": "System/LoginIP1",)" "\n      " R"("old": "1.1.1.1",)"), std::string::npos)
      << run.out;
  // The new address is also saved as Q_IP in the console settings.
  EXPECT_NE(ReadFixtureFile(f.console.settingsFilePath).find("Q_IP=203.0.113.9"), std::string::npos);

  // Everything says the address now: nothing to rewrite.
  const CtlRun again = Run({"zones", "change-address", "--address", "203.0.113.9"});
  EXPECT_EQ(again.exitCode, 0);
  // A second run with the same address finds nothing to change and still exits 0.
  EXPECT_NE(again.out.find(R"("changed": [])"), std::string::npos) << again.out;
}

TEST_F(VelkarnCtlTest, ToolGmIsNotOfferedForTheNewerPackagesAndOnlyKnownToolsAreUnderstood) {
  f.WritePackageLabel("1640服务端");
  // With the newer package label, gm is refused with a message on the error stream, and no tool
  // folder is created.
  const CtlRun run = Run({"tool", "gm"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(Utf8("暂不提供！")), std::string::npos) << run.err;
  EXPECT_FALSE(testing::PathExists(f.Root("Tool\\GM工具")));
  // An unknown tool name is a bad call, not a refusal.
  EXPECT_EQ(Run({"tool", "generator"}).exitCode, 64);
}

TEST_F(VelkarnCtlTest, HistoryPrintsTheRecordNewestFirstByZoneAndDay) {
  // Before any record exists, history is refused.
  EXPECT_EQ(Run({"history"}).exitCode, 1) << "refused while no record is written";
  const testing::ActionRecordFixture record(f.scratch.Path(), "velkarnctl");
  EXPECT_EQ(Run({"zone-start", "1"}).exitCode, 1) << "its programs are missing";
  EXPECT_EQ(Run({"zone-stop", "1"}).exitCode, 0) << "none of them runs";
  EXPECT_EQ(Run({"zone-start", "99"}).exitCode, 1);
  // Refused actions are recorded too, each with its zone and outcome.
  EXPECT_EQ(record.Actions(), (std::vector<std::string>{"1 start refused", "1 stop done", "99 start refused"}));

  // Filtering by zone 1 leaves two entries, newest first: the stop, then the refused start.
  const CtlRun zoneOne = Run({"history", "--zone", "1", "--since", "2000-01-01"});
  EXPECT_EQ(zoneOne.exitCode, 0) << zoneOne.err;
  const auto json = ctl::Json::parse(zoneOne.out);
  EXPECT_EQ(json["result"], "done");
  ASSERT_EQ(json["entries"].size(), 2u) << zoneOne.out;
  const std::vector<ActionEntry> entries = record.Entries();
  for (int i = 0; i < 2; ++i) {
    const auto& entry = json["entries"][i];
    EXPECT_EQ(entry["time"], entries[i].time);
    EXPECT_EQ(entry["frontEnd"], "velkarnctl");
    EXPECT_EQ(entry["zone"], "1");
  }
  EXPECT_EQ(json["entries"][0]["action"], "stop");
  EXPECT_EQ(json["entries"][0]["outcome"], "done");
  EXPECT_EQ(json["entries"][1]["action"], "start");
  EXPECT_EQ(json["entries"][1]["outcome"], "refused");
  EXPECT_EQ(json["entries"][1]["reason"], Utf8("找不到程序："));

  // Without filters, all three entries are listed. A start date in the future leaves none.
  EXPECT_EQ(ctl::Json::parse(Run({"history"}).out)["entries"].size(), 3u);
  EXPECT_EQ(ctl::Json::parse(Run({"history", "--since", "2999-01-01"}).out)["entries"].size(), 0u);
  const CtlRun badDate = Run({"history", "--since", "2026-13-01"});
  // Month 13 is not a valid date, so the call is a bad call with nothing printed to output.
  EXPECT_EQ(badDate.exitCode, 64);
  EXPECT_EQ(badDate.out, "");
  EXPECT_EQ(record.Actions().size(), 3u) << "reading the record adds nothing to it";
}

}  // namespace
}  // namespace velkarn
