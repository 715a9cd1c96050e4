// The process operations over the real stand-ins of the server programs: the start lines
// they record beside themselves show which program ran, in which folder and in what order;
// MySQL and the web server are reached where their files say they listen.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "packages/download_job.h"
#include "deploy/mysql_reinstall.h"
#include "listed_zone.h"
#include "package_service_client.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "platform/wide_text.h"
#include "process/process_names.h"
#include "process/server_services.h"
#include "process/zone_processes.h"
#include "standins/loopback_client.h"
#include "recording_panel.h"
#include "support/recording_host.h"
#include "support/step_window_host.h"
#include "support/scratch_directory.h"
#include "support/standin_programs.h"
#include "util/process_utils.h"
#include "zip_fixture.h"
#include "util/file_utils.h"
#include "util/path_text.h"
#include "util/text_rules.h"
#include "zoneconfig/msg_port_patch.h"

#include <windows.h>

namespace velkarn {
namespace {

using testing::ExchangeWithLoopback;
using testing::FreeLoopbackPort;
using testing::PackageServiceClient;
using testing::PlaceStandIn;
using testing::ReadFixtureFile;
using testing::RecordingPanel;
using testing::StepWindowHost;
using testing::ReadStartLines;
using testing::RecordingHost;
using testing::ScratchDirectory;
using testing::StartLogOf;
using testing::WaitForStartLines;
using testing::WriteFixtureFile;
using testing::WriteFixtureZip;

// A host that, at each pause, first waits until the program expected to have started by
// then has recorded its start, and notes which of the watched programs had started.
class StartWatchingHost final : public OperationHost {
 public:
  // `expectedOrder` holds the program each successive pause must wait for. `watched` holds every
  // program whose start log is checked, including ones that must never start.
  StartWatchingHost(std::vector<std::string> expectedOrder, std::vector<std::string> watched)
      : expectedOrder_(std::move(expectedOrder)), watched_(std::move(watched)) {}

  // Every question is answered no, so an operation that asks goes the declining way.
  bool Ask(const Question&) override { return false; }
  // Tell also appends to `log`, which moves the index Pause uses to pick the next expected
  // program.
  void Tell(const Notice& notice) override { log.push_back("tell " + notice.text); }
  void AppendProgressLine(std::string_view) override {}
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override {
    // `log.size()` counts the pauses and notices so far, so it indexes the program due to have
    // started by this pause. Waiting for that program's first start line keeps the snapshot below
    // from racing its own write. Past the end of `expectedOrder`, no wait is made.
    if (log.size() < expectedOrder_.size()) WaitForStartLines(StartLogOf(expectedOrder_[log.size()]), 1);
    std::string started;
    for (const std::string& program : watched_) {
      // Only the file name after the last backslash is kept, followed by a space, in `watched`
      // order.
      if (!ReadStartLines(StartLogOf(program)).empty()) started += program.substr(program.rfind('\\') + 1) + " ";
    }
    // An entry reads as the pause length, a colon, then the started names, for example "3000:
    // AccountServer.exe ".
    log.push_back(std::to_string(milliseconds) + ": " + started);
  }

  std::vector<std::string> log;

 private:
  std::vector<std::string> expectedOrder_;
  std::vector<std::string> watched_;
};

std::string CurrentFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  return platform::FromWideText(folder);
}

class StandInServersTest : public ::testing::Test {
 protected:
  ~StandInServersTest() override {
    for (const char* name : {"AccountServer.exe", "MsgServer.exe", "Npcserver.exe", "NEWMSGOffLine.exe",
                             "MobileAccountServerV13.exe", "mysqld-nt.exe", "ZeRovOduder.exe"}) {
      while (TerminateOneByName(name)) {
      }
    }
  }

  // A zone folder with the three server programs, the message server listening on a free
  // port so that two zones' message servers can run side by side.
  std::vector<std::string> PlaceZone(const std::string& folder) {
    // The account server's folder name contains a space.
    const std::string acc = folder + "\\ACC Server\\AccountServer.exe";
    const std::string msg = folder + "\\MsgServer.exe";
    const std::string npc = folder + "\\Npcserver.exe";
    PlaceStandIn("AccountServer.exe", acc);
    PlaceStandIn("Npcserver.exe", npc);
    std::string bytes = ReadFixtureFile(testing::BuiltStandIn("MsgServer.exe"));
    // Each message server gets its own free port, so several zones' message servers don't collide.
    // EXPECT is used because this function returns a value, and ASSERT can't be used in it.
    EXPECT_EQ(PatchMsgPortBytes(bytes, std::to_string(FreeLoopbackPort())), MsgPortPatch::Patched);
    WriteFixtureFile(msg, bytes);
    return {acc, msg, npc};
  }

  ScratchDirectory scratch_{"standin-servers"};
  // Both the server root and the MySQL folder lie inside the scratch directory.
  ServerLayout layout_{scratch_ / "VARazore", scratch_ / "MySQL"};
  RecordingPanel panel_;
};

TEST_F(StandInServersTest, StartingAllZonesStartsEachDeployedZonesProgramsInTheirFoldersInListOrder) {
  const auto zone1 = PlaceZone(layout_.serverRoot + "\\GameServer\\1区");
  const auto zone2 = PlaceZone(layout_.serverRoot + "\\GameServer\\2区");
  const auto zone3 = PlaceZone(layout_.serverRoot + "\\GameServer\\3 区");
  std::string registry;
  // The registry has one section per zone, giving the paths of its three programs.
  for (const auto& [section, programs] : {std::pair{"1", zone1}, {"2", zone2}, {"3", zone3}}) {
    registry += std::string("[") + section + "]\r\nAccServer=" + programs[0] + "\r\nMsgServer=" + programs[1] +
                "\r\nNpcServer=" + programs[2] + "\r\n";
  }
  CreateDirectoryPath(layout_.ConfigFolder());
  WriteFixtureFile(layout_.RegistryPath(), registry);

  // Zone 2 is listed as not deployed, so only zones 1 and 3 are expected to start, in list order.
  // Zone 2's programs are still watched, to show they never start.
  std::vector<std::string> order = zone1;
  order.insert(order.end(), zone3.begin(), zone3.end());
  std::vector<std::string> watched = order;
  watched.insert(watched.end(), zone2.begin(), zone2.end());
  StartWatchingHost host(order, watched);
  StartAllZones(layout_,
                {testing::ListedZone("1", "1区", true), testing::ListedZone("2", "2区", false),
                 testing::ListedZone("3", "3 区", true)},
                {"3", "abc"}, host);

  const std::string a = "AccountServer.exe ", m = "MsgServer.exe ", n = "Npcserver.exe ";
  // By this log, each started zone pauses 3000 ms after its account server, 3000 ms after its
  // message server and 0 ms after its NPC server. The started names only ever grow, in order, and
  // zone 2's names never appear.
  EXPECT_EQ(host.log, (std::vector<std::string>{"3000: " + a, "3000: " + a + m, "0: " + a + m + n,
                                                "3000: " + a + m + n + a, "3000: " + a + m + n + a + m,
                                                "0: " + a + m + n + a + m + n}));
  for (const std::string& program : order) {
    const auto lines = WaitForStartLines(StartLogOf(program), 1);
    ASSERT_EQ(lines.size(), 1u) << program;
    // The recorded folder lacks the trailing backslash that ContainingDirectory keeps.
    EXPECT_EQ(lines[0].workingDirectory + "\\", ContainingDirectory(program)) << program;
  }
  for (const std::string& program : zone2) EXPECT_TRUE(ReadStartLines(StartLogOf(program)).empty()) << program;
}

TEST_F(StandInServersTest, BotSystemAndMobileServerStartInTheConsolesCurrentFolder) {
  const std::string folder = layout_.serverRoot + "\\GameServer\\4 区";
  PlaceStandIn("NEWMSGOffLine.exe", folder + "\\ACCServer\\NEWMSGOffLine.exe");
  PlaceStandIn("MobileAccountServerV13.exe", folder + "\\MobileAccountServerV13.exe");

  // Unlike the zone programs, these two are started in the console's current folder, as the loop
  // below checks.
  EXPECT_TRUE(StartZoneBotSystem(layout_, "4 区").IsDone());
  EXPECT_TRUE(StartZoneMobileServer(layout_, "4 区").IsDone());
  for (const char* log : {"\\ACCServer\\NEWMSGOffLine.log", "\\MobileAccountServerV13.log"}) {
    const auto lines = WaitForStartLines(folder + log, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].workingDirectory, CurrentFolder()) << log;
  }
  // A Dir that climbs out of the zones' folder starts nothing.
  EXPECT_EQ(StartZoneBotSystem(layout_, "..\\4 区\\..").outcome, OperationOutcome::Refused);
}

TEST_F(StandInServersTest, AMissingWebServerIsDownloadedOnceAndAPresentOneStartsWithoutTheManifest) {
  PackageServiceClient service;
  // The package service fixture names, in its web-port file, the port the packaged web server
  // listens on.
  const int webPort = static_cast<int>(TextToNumber(ReadFixtureFile(PackageServiceClient::File("web-port"))));
  RecordingHost host;
  // Notes and server states reach `panel_`, and everything else passes through to `host`, with
  // StepWindowHost on top recording the step windows.
  StepWindowHost windows(panel_.Over(host));
  bool archiveSeenWhileExtracting = false;
  const std::string archive = layout_.serverRoot + "\\ZeRovOduder.zip";
  // Checked at each step's progress, this shows whether the downloaded archive was present beside
  // WEB while it was being unpacked.
  windows.onStepProgress = [&] { archiveSeenWhileExtracting = archiveSeenWhileExtracting || testing::PathExists(archive); };
  WebServerDownload download{service.Url("web.txt"), service.PublicKey()};

  ASSERT_TRUE(StartWebServer(layout_, download, windows).IsDone());
  // The download window opens exactly once.
  ASSERT_EQ(windows.captions, std::vector<std::string>{kDownloadWindowCaption});
  EXPECT_TRUE(archiveSeenWhileExtracting) << "the archive is stored beside WEB";
  EXPECT_TRUE(testing::PathExists(layout_.serverRoot + "\\WEB\\ZeRovOduder.exe")) << "unpacked into WEB";
  // The notes box was shown once and hidden once.
  EXPECT_EQ(panel_.notes, (std::vector<bool>{true, false}));
  // The archive is gone once the start is over.
  EXPECT_FALSE(testing::PathExists(layout_.serverRoot + "\\ZeRovOduder.zip"));
  WriteFixtureFile(layout_.serverRoot + "\\WEB\\index.txt", "served");
  std::optional<std::string> answer;
  // Polls the port up to 500 times, 20 ms apart, which is about ten seconds in all, until the
  // server answers.
  for (int attempt = 0; attempt < 500 && !(answer = ExchangeWithLoopback(webPort, "GET /index.txt HTTP/1.0\r\n\r\n"));
       ++attempt) {
    Sleep(20);
  }
  ASSERT_TRUE(answer);
  // The served file's content follows the header's blank line.
  EXPECT_NE(answer->find("\r\n\r\nserved"), std::string::npos);

  StopWebServer(panel_.Over(host));
  // The last state told for the web server is "stopped".
  EXPECT_EQ(panel_.web.back(), false);

  // Present now: started at once, the manifest is never asked for.
  RecordingHost second;
  // The manifest address is changed, so the second start must succeed without it.
  download.manifestAddress = "http://127.0.0.1:1/never-asked.txt";
  StepWindowHost secondWindows(panel_.Over(second));
  ASSERT_TRUE(StartWebServer(layout_, download, secondWindows).IsDone());
  EXPECT_TRUE(secondWindows.captions.empty());
  // No further notes-box change: the notes box isn't shown when nothing is downloaded.
  EXPECT_EQ(panel_.notes.size(), 2u);
  // No progress line is written on the second start.
  for (const std::string& entry : second.log) EXPECT_EQ(entry.rfind("line", 0), std::string::npos) << entry;
  // Opened by the shell with no folder of its own: it runs in the console's folder and
  // serves its own.
  EXPECT_EQ(WaitForStartLines(layout_.serverRoot + "\\WEB\\ZeRovOduder.log", 2).at(1).workingDirectory,
            CurrentFolder());
}

TEST_F(StandInServersTest, ReinstallingMySqlReplacesItsFolderFromThePackageAndStartsIt) {
  // The package unpacks into the root of D:, as the installed MYSQL.dat does; its folder
  // name is this run's own.
  const std::string name = "VkReinstallMySQL-" + std::to_string(platform::CurrentProcessId());
  // The MySQL folder sits at the root of D:, where the package unpacks.
  const ServerLayout layout{layout_.serverRoot, "D:\\" + name};
  const int port = FreeLoopbackPort();
  const std::string server = ReadFixtureFile(testing::BuiltStandIn("mysqld-nt.exe"));
  CreateDirectoryPath(layout.serverRoot);
  // Every entry is prefixed with the folder name, so unpacking at the root of D: recreates exactly
  // the layout's MySQL folder.
  WriteFixtureZip(layout.serverRoot + "\\MYSQL.dat",
                  {{name + "/bin/mysqld-nt.exe", server},
                   {name + "/bin/mysqld.exe", server},
                   {name + "/强制启动.exe", ReadFixtureFile(testing::BuiltStandIn("强制启动.exe"))},
                   {name + "/my.ini", "[mysqld]\r\nport=" + std::to_string(port) + "\r\n"}});
  // The old installation: a running server and a file of its own.
  PlaceStandIn("mysqld-nt.exe", layout.mySqlDir + "\\bin\\mysqld-nt.exe");
  WriteFixtureFile(layout.mySqlDir + "\\old.txt", "old");
  ASSERT_TRUE(platform::StartProgram(layout.mySqlDir + "\\bin\\mysqld-nt.exe", "", layout.mySqlDir + "\\bin"));
  // Waiting for the start line ensures the old server is running before the reinstall begins.
  WaitForStartLines(layout.mySqlDir + "\\bin\\mysqld-nt.log", 1);

  RecordingHost host;
  const OperationResult result = ReinstallMySql(layout, panel_.Over(host));
  EXPECT_TRUE(result.IsDone()) << result.reason;
  // The old file's absence shows the folder was replaced, not unpacked over.
  EXPECT_FALSE(testing::PathExists(layout.mySqlDir + "\\old.txt"));
  const auto started = WaitForStartLines(layout.mySqlDir + "\\bin\\mysqld-nt.log", 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].workingDirectory, layout.mySqlDir + "\\bin");
  std::optional<std::string> answer;
  // The new server is reached on the port given in the new my.ini, proving the package's files are
  // the ones in use.
  for (int attempt = 0; attempt < 500 && !(answer = ExchangeWithLoopback(port, "")); ++attempt) Sleep(20);
  EXPECT_TRUE(answer) << "nothing listens on the port of the new my.ini";
  // Exactly one server runs afterwards, so the old one ended.
  EXPECT_EQ(ProcessIdsByName("mysqld-nt.exe").count, 1);

  std::vector<std::string> lines;
  for (const std::string& entry : host.log) {
    // Only progress lines are kept, minus their five-character "line " prefix.
    if (entry.rfind("line ", 0) == 0) lines.push_back(entry.substr(5));
  }
  // The progress lines come in this order, each beginning with a space.
  EXPECT_EQ(lines, (std::vector<std::string>{" 重装将删除 " + layout.mySqlDir + "，其中没有区数据库（数据库备份在 " +
                                                 layout.mySqlDir + "Backup，不会删除）",
                                             " SQL停止中...", " SQL删除中...", " 重新架构数据库文件...",
                                             " 正在安装数据库服务...", " 正在启动数据库...", " 重装数据库完成..."}));
  EXPECT_EQ(panel_.notes, (std::vector<bool>{true, false}));

  while (TerminateOneByName("mysqld-nt.exe")) {
  }
  // A short pause after ending the server, before its folder is removed.
  Sleep(200);
  RemoveDirectoryTree(layout.mySqlDir);
}

}  // namespace
}  // namespace velkarn
