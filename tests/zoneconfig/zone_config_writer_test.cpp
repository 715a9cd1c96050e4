/*
 * Tests the zone configuration writers on a fixture zone 7区 whose registry entry and template
 * files are planted by the constructor. Each test picks a writer through the package label written
 * just before the call (WriteForPackage), or forces the classic one (WriteClassic). It then
 * compares the files left in the zone folder byte for byte, along with the pauses, notices and
 * tells the host records. Options are read live, so a test may change TestOptions fields between
 * runs. The tests cover the classic and extended outputs, whole-file replacement during a run, the
 * label and patch choices, refusal for an unsafe directory or an unknown package, and partial
 * failure.
 */
#include "zoneconfig/zone_config_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/file_system.h"
#include "support/recording_host.h"
#include "util/profile_file.h"
#include "zones/zone_list_fixture.h"
#include "zoneconfig/zone_config_options.h"

namespace velkarn {
namespace {

using namespace std::string_literals;
using testing::MakeFixtureDirectory;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::WriteFixtureFile;
using testing::ZoneListFixture;

// Byte image of the message server program: the same three-byte sequence appears twice, each time
// followed by four bytes, and the classic test expects only the four bytes after the first
// occurrence to change.
const std::string kMsgServer = "MZ\x90\x79\x00\xBB\x01\x02\x03\x04tail\x79\x00\xBB\x09\x09\x09\x09"s;

// Options as the operator set them, read afresh at every value like the settings page's.
struct TestOptions final : ZoneConfigOptions {
  // Returned as the first external address; the classic test finds it as LoginIP1 and ACCOUNT_IP,
  // and the extended test finds it as ACCIP.
  std::string address1 = "1.1.1.1";
  std::string address2 = "2.2.2.2";
  // Both choices default on; LabelAndRadioButtonsDecideTheDetails flips msgPortPatch for each
  // case, and the getters pick up the change on the next run.
  bool msgPortPatch = true;
  bool shellFiles = true;
  std::string ExternalAddress1() override { return address1; }
  std::string ExternalAddress2() override { return address2; }
  bool MsgPortPatchSelected() override { return msgPortPatch; }
  bool ShellFilesSelected() override { return shellFiles; }
};

// A zone 7区 deployed from a template whose files carry sections and keys of their own.
class ZoneConfigWriterTest : public ::testing::Test {
 protected:
  ZoneConfigWriterTest() : f("writer") {
    // Section [7]: 七区 is the server name and 7区 the folder, and the ports 7000, 9528 and 6007 and
    // the database values reappear in the written files; there is no SqlDBPass key, so every
    // password field comes out empty.
    f.WriteRegistry(
        "[7]\r\nServerName=七区\r\nDir=7区\r\nAccPort=7000\r\nMsgPort=9528\r\nPointPort=6007\r\n"
        "SqlDBIp=127.0.0.1\r\nSqlDBPort=3306\r\nSqlDBUser=test\r\nSqlDBName=top7\r\nMsgServer=M\r\n"
        "NpcServer=N\r\nAppMonitor=1\r\nEnabledDouble=0\r\nRunGateIcoIndex=7\r\n");
    // The zone's two subfolders and the icon folder exist before any write; the failure test
    // removes ACCServer to make its files unwritable.
    for (const char* folder : {"GameServer\\7区", "GameServer\\7区\\ACCServer", "GameServer\\7区\\Gameserver",
                               "Tool", "Tool\\图标"}) {
      MakeFixtureDirectory(f.Root(folder));
    }
    // Templates carry keys the writer does not set (Keep, Own, [Other], [Log]), so the tests can
    // check that these survive beside the written ones.
    WriteFixtureFile(Zone("ACCServer\\account.ini"),
                     "[Account1]\r\nSERVERNAME=old\r\nKeep=1\r\n[Other]\r\nX=y\r\n");
    WriteFixtureFile(Zone("ACCServer\\config.ini"), "[System]\r\nSERVER_TITLE=old\r\nOwn=own\r\n");
    WriteFixtureFile(Zone("Gameserver\\config.ini"), "[Log]\r\nLevel=3\r\n");
    // Unpatched program image; the label test restores it after each patched run.
    WriteFixtureFile(Zone("Gameserver\\MsgServer.exe"), kMsgServer);
    // Icon for zone number 7, which the writer copies to ACCServer\icon.ico when it copies an icon
    // at all.
    WriteFixtureFile(f.Root("Tool\\图标\\数字7.ico"), "ICON7");
  }

  // Path inside the zone folder, joined with backslashes onto the fixture root.
  std::string Zone(std::string_view relative) const { return f.Root("GameServer\\7区\\" + std::string(relative)); }
  ServerLayout Layout() const { return f.console.settings.Layout(); }
  // Writes the label first because WriteZoneConfigForPackage picks the writer from it; the target
  // defaults to section 7 and folder 7区.
  OperationResult WriteForPackage(std::string_view label, ZoneTarget zone = {"7", "7区"}) {
    f.WritePackageLabel(label);
    return WriteZoneConfigForPackage(Layout(), zone, options, host);
  }
  // Same, but names the classic writer directly, so the label can only change details inside it.
  OperationResult WriteClassic(std::string_view label) {
    f.WritePackageLabel(label);
    return WriteZoneConfig(Layout(), {"7", "7区"}, ZoneConfigWriter::Classic, options, host);
  }
  // Keeps only the host's pause lines, in the order they were logged.
  std::vector<std::string> Pauses() const {
    std::vector<std::string> pauses;
    for (const std::string& line : host.log) {
      if (line.starts_with("pause ")) pauses.push_back(line);
    }
    return pauses;
  }

  ZoneListFixture f;
  TestOptions options;
  testing::RecordingHost host;
};

TEST_F(ZoneConfigWriterTest, ClassicWriterWritesEveryFileAndKeepsTheTemplatesOwnKeys) {
  // 345服务端 selects the classic writer here, with the patch and shell options on.
  EXPECT_TRUE(WriteForPackage("345服务端").IsDone());

  // Written keys are updated in place (SERVERNAME) or appended at the end of their own section,
  // ahead of [Other]; Keep stays.
  EXPECT_EQ(ReadFixtureFile(Zone("ACCServer\\account.ini")),
            "[Account1]\r\nSERVERNAME=七区\r\nKeep=1\r\nMSGPORT=9528\r\nAppMonitor=1\r\nMsgServer=M\r\n"
            "NpcServer=N\r\nAccountDbHost=127.0.0.1\r\nAccountDB=top7\r\nAccountDBUser=test\r\n"
            "AccountDBPass=\r\nAccountDBPort=3306\r\nUserDbHost=127.0.0.1\r\nUserDB=top7\r\n"
            "UserDBUser=test\r\nUserDBPass=\r\nUserDBPort=3306\r\n[Other]\r\nX=y\r\n");
  EXPECT_EQ(ReadFixtureFile(Zone("ACCServer\\config.ini")),
            "[System]\r\nSERVER_TITLE=7区\r\nOwn=own\r\nLOGINLISTENPORT=7000\r\nMsgPort=9528\r\n"
            "RunGateIcoIndex=7\r\nPOINTLISTENPORT=6007\r\nSERVERNAME=七区\r\nEnabledDouble=0\r\n"
            "LoginIP1=1.1.1.1\r\nSecondMSgIP=2.2.2.2\r\nMsgServer=M\r\nNpcServer=N\r\n");
  // The game server config keeps [Log] and gains three sections, appended in this order.
  EXPECT_EQ(ReadFixtureFile(Zone("Gameserver\\config.ini")),
            "[Log]\r\nLevel=3\r\n[System]\r\nSERVERNAME=七区\r\nSERVER_TITLE=7区\r\n[GameServer]\r\n"
            "GAMESERVER_IP=127.0.0.1\r\nGAMESERVER_PORT=9528\r\n[Database]\r\nDB_IP=127.0.0.1\r\n"
            "DB_USER=test\r\nDB_PW=\r\nDB_NAME=top7\r\nDB_DB=top7\r\n");
  // ACCOUNT_IP takes the first external address, and ACCOUNT_PORT takes the registry PointPort
  // 6007.
  EXPECT_EQ(ReadFixtureFile(Zone("Gameserver\\shell.ini")),
            "[Database]\r\nDB_IP=127.0.0.1\r\nDB_USER=test\r\nDB_PW=\r\nDB_DB=top7\r\n[AccountServer]\r\n"
            "ACCOUNT_IP=1.1.1.1\r\nACCOUNT_PORT=6007\r\nSERVERNAME=七区\r\n");
  // Seven 600s and a 1, then host, user, empty password, name and port, all separated by spaces;
  // the empty password is why two spaces follow the user.
  EXPECT_EQ(ReadFixtureFile(Zone("Gameserver\\gameserver.cfg")),
            "600 600 600 600 600 600 600 1 127.0.0.1 test  top7 3306");
  // MsgPort 9528 is 0x2538, written as the bytes 38 25 00 00, low byte first, after the first
  // occurrence; the second occurrence keeps its 09 bytes.
  EXPECT_EQ(ReadFixtureFile(Zone("Gameserver\\MsgServer.exe")),
            "MZ\x90\x79\x00\xBB\x38\x25\x00\x00tail\x79\x00\xBB\x09\x09\x09\x09"s)
      << "only the first marker's port changes";
  // Host, server name, user and an empty password, each padded with zero bytes, then PointPort
  // 6007 (0x1777) as four bytes, low byte first; shell.dat and shell.cfg must be identical.
  const std::string shell = "127.0.0.1"s + std::string(7, '\0') + "七区" + std::string(12, '\0') + "test" +
                            std::string(12, '\0') + std::string(16, '\0') + "\x77\x17\x00\x00"s;
  EXPECT_EQ(ReadFixtureFile(Zone("Gameserver\\shell.dat")), shell);
  EXPECT_EQ(ReadFixtureFile(Zone("Gameserver\\shell.cfg")), shell);
  EXPECT_EQ(ReadFixtureFile(Zone("ACCServer\\icon.ico")), "ICON7");
  // MSG目录 takes the registry MsgServer value, and both database keys take SqlDBName.
  EXPECT_EQ(ReadFixtureFile(Zone("ACCServer\\Newconfig.ini")),
            "[System]\r\nMSG目录=M\r\nAccountDB=top7\r\nUserDB=top7\r\n");
  // The classic writer pauses once, for 2000.
  EXPECT_EQ(Pauses(), std::vector<std::string>{"pause 2000"});
  EXPECT_TRUE(host.notices.empty());
}

// What a kill half way through a run would leave: the files as they stand each time the
// writer reads an address, which it does in the middle of the account server's config.ini.
struct WatchingOptions final : ZoneConfigOptions {
  std::function<void()> onRead;
  // Each address read takes a snapshot of the files before returning the address.
  std::string ExternalAddress1() override { onRead(); return "1.1.1.1"; }
  std::string ExternalAddress2() override { onRead(); return "2.2.2.2"; }
  bool MsgPortPatchSelected() override { return false; }
  bool ShellFilesSelected() override { return false; }
};

TEST_F(ZoneConfigWriterTest, EachFileIsWholeAtEveryMomentOfARun) {
  const std::vector<std::string> files = {"ACCServer\\account.ini", "ACCServer\\config.ini",
                                          "Gameserver\\config.ini", "Gameserver\\shell.ini", "syconfig.ini"};
  // A missing file is one of the whole states: the writer creates shell.ini and syconfig.ini.
  const auto bytesOf = [&](const std::string& file) { return platform::ReadFileBytes(Zone(file)).value_or(""); };
  std::map<std::string, std::string> before;
  for (const std::string& file : files) before[file] = bytesOf(file);
  std::vector<std::map<std::string, std::string>> seen;
  WatchingOptions watching;
  // Each time the writer reads an address, records every watched file's bytes at that moment.
  watching.onRead = [&] {
    std::map<std::string, std::string> now;
    for (const std::string& file : files) now[file] = bytesOf(file);
    seen.push_back(std::move(now));
  };
  // 1640服务端 selects the extended writer, which also writes syconfig.ini.
  f.WritePackageLabel("1640服务端");
  ASSERT_TRUE(WriteZoneConfigForPackage(Layout(), {"7", "7区"}, watching, host).IsDone());

  // Guards against a run that never read an address, which would leave the loop below checking
  // nothing.
  ASSERT_FALSE(seen.empty());
  for (const auto& moment : seen) {
    for (const std::string& file : files) {
      // A snapshot passes only if the file equals its whole old content or its whole final
      // content, so a partly written file fails the test.
      const std::string after = bytesOf(file);
      EXPECT_TRUE(moment.at(file) == before[file] || moment.at(file) == after)
          << file << " was half written:\n" << moment.at(file);
    }
  }
}

TEST_F(ZoneConfigWriterTest, ExtendedWriterAddsSyconfigAndNeverPatchesTheProgram) {
  EXPECT_TRUE(WriteForPackage("1640服务端").IsDone());
  // The list and patch ports are AccPort plus 500 and plus 800, so 7000 gives 7500 and 7800; ACCIP
  // is the first external address, and the title is the folder name.
  EXPECT_EQ(ReadFixtureFile(Zone("syconfig.ini")),
            "[服务器配置]\r\nACCIP=1.1.1.1\r\nACC端口=7000\r\n列表端口=7500\r\n补包端口=7800\r\n"
            "[数据库配置]\r\nmy_表=top7\r\n[其它配置]\r\n软件标题=7区\r\n");
  // The program stays unchanged even though TestOptions selects the patch.
  EXPECT_EQ(ReadFixtureFile(Zone("Gameserver\\MsgServer.exe")), kMsgServer);
  EXPECT_TRUE(PathExists(Zone("Gameserver\\shell.dat")));
  EXPECT_EQ(ReadFixtureFile(Zone("ACCServer\\icon.ico")), "ICON7");
  // The extended run logs a second pause of 1500 after the 2000.
  EXPECT_EQ(Pauses(), (std::vector<std::string>{"pause 2000", "pause 1500"}));
}

TEST_F(ZoneConfigWriterTest, LabelAndRadioButtonsDecideTheDetails) {
  // Each case gives the label, the patch choice, the expected ACCOUNT_IP, whether the program
  // changes and whether the icon is copied.
  struct Case {
    const char* label;
    bool msgPortPatch;
    const char* accountIp;
    bool patched, icon;
  } cases[] = {
      {"898服务端", true, "1.1.1.1", true, false},
      {"898", true, "127.0.0.1", true, false},
      {"345服务端", false, "1.1.1.1", false, true},
  };
  // Runs the classic writer each time; the bare 898 label gives the loopback address, and in these
  // cases only the 345 label copies the icon.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    options.msgPortPatch = c.msgPortPatch;
    WriteClassic(c.label);
    EXPECT_EQ(ProfileFile(Zone("Gameserver\\shell.ini")).Read("AccountServer", "ACCOUNT_IP"), c.accountIp);
    EXPECT_EQ(ReadFixtureFile(Zone("Gameserver\\MsgServer.exe")) != kMsgServer, c.patched);
    EXPECT_EQ(PathExists(Zone("ACCServer\\icon.ico")), c.icon);
    EXPECT_TRUE(PathExists(Zone("Gameserver\\shell.dat")));
    // Undoes the icon and the patch so the next case starts from the template.
    platform::DeleteOneFile(Zone("ACCServer\\icon.ico"));
    WriteFixtureFile(Zone("Gameserver\\MsgServer.exe"), kMsgServer);
  }
}

TEST_F(ZoneConfigWriterTest, NothingIsWrittenForAnUnsafeDirectoryOrAnUnknownPackage) {
  // Registry entry whose Dir is "..", which the zone target below also names.
  f.WriteRegistry("[7]\r\nDir=..\r\nMsgPort=9528\r\n");
  const OperationResult refused = WriteForPackage("345服务端", {"7", ".."});
  // ".." would put the zone's files into the server root itself.
  EXPECT_EQ(refused.outcome, OperationOutcome::Refused);
  // The refusal is told once with the offending name, and nothing is created in the server root.
  EXPECT_EQ(host.log, std::vector<std::string>{"tell 错误|区服目录名不可用，配置文件未写入：.."});
  EXPECT_FALSE(PathExists(f.Root("ACCServer")));
  EXPECT_FALSE(PathExists(f.Root("GameServer\\config.ini")));

  // A plain entry and a label that matches no package: the run counts as done but writes no
  // gameserver.cfg and never pauses.
  f.WriteRegistry("[7]\r\nDir=7区\r\n");
  EXPECT_TRUE(WriteForPackage("某服务端").IsDone());
  EXPECT_FALSE(PathExists(Zone("Gameserver\\gameserver.cfg")));
  EXPECT_TRUE(Pauses().empty());
}

TEST_F(ZoneConfigWriterTest, FilesThatCantBeWrittenAreReportedAndTheOthersStillWritten) {
  // A template without its ACCServer folder, and a read-only shell.dat.
  platform::DeleteOneFile(Zone("ACCServer\\account.ini"));
  platform::DeleteOneFile(Zone("ACCServer\\config.ini"));
  platform::RemoveEmptyDirectory(Zone("ACCServer"));
  // Old content is planted and then made read-only, so shell.dat cannot be replaced.
  WriteFixtureFile(Zone("Gameserver\\shell.dat"), "old");
  testing::MakeReadOnly(Zone("Gameserver\\shell.dat"));

  // The run carries on past each file that fails.
  const OperationResult result = WriteForPackage("898服务端");

  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(result.path, Zone("ACCServer\\account.ini")) << "the first file that failed";
  EXPECT_NE(result.systemError, "");
  // All failures are gathered into one notice: a header line, then each path followed by two
  // spaces and its error.
  ASSERT_EQ(host.notices.size(), 1u);
  const std::string& told = host.notices[0].text;
  EXPECT_TRUE(told.starts_with("以下配置文件未能写入：\r\n" + Zone("ACCServer\\account.ini") + "  ")) << told;
  for (const char* file : {"ACCServer\\config.ini", "ACCServer\\Newconfig.ini", "Gameserver\\shell.dat"}) {
    EXPECT_NE(told.find(Zone(file)), std::string::npos) << file;
  }
  // shell.cfg could be written, so it is not listed.
  EXPECT_EQ(told.find(Zone("Gameserver\\shell.cfg")), std::string::npos);
  // The read-only file keeps its old bytes.
  EXPECT_EQ(ReadFixtureFile(Zone("Gameserver\\shell.dat")), "old");
  EXPECT_EQ(ProfileFile(Zone("Gameserver\\config.ini")).Read("GameServer", "GAMESERVER_PORT"), "9528")
      << "the files that could be written were";
}

}  // namespace
}  // namespace velkarn
