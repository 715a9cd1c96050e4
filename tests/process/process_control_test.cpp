// Starting and ending real processes under their server names: copies of a small windowed
// helper program stand in for the server programs.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/processes.h"
#include "platform/wide_text.h"
#include "process/process_names.h"
#include "process/server_services.h"
#include "process/zone_processes.h"
#include "listed_zone.h"
#include "recording_panel.h"
#include "support/recording_host.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"
#include "util/path_text.h"
#include "util/process_utils.h"

namespace velkarn {
namespace {

using testing::ReadFixtureFile;
using testing::RecordingPanel;
using testing::RecordingHost;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

using namespace std::chrono_literals;

// The number of running processes the system lists under `name`.
int Running(const std::string& name) { return ProcessIdsByName(name).count; }

class ProcessControlTest : public ::testing::Test {
 protected:
  // Every copy of each server name is ended after each test, looping until TerminateOneByName
  // finds none.
  ~ProcessControlTest() override {
    for (const char* name : {"AccountServer.exe", "MsgServer.exe", "Npcserver.exe", "mysqld-nt.exe"}) {
      while (TerminateOneByName(name)) {
      }
    }
  }

  // A copy of the helper program at `path`, made with the folders it needs.
  std::string Program(const std::string& path) {
    CreateDirectoryPath(TextUpToLastSeparator(path));
    // Copies the helper program built beside the test program, so every server name runs the same
    // windowed program.
    const std::string helper = TextUpToLastSeparator(platform::CurrentProgramPath()) + VELKARN_HELPER_EXE;
    WriteFixtureFile(path, ReadFixtureFile(helper));
    return path;
  }

  // Starts the program and waits until the system lists it.
  void Start(const std::string& path) {
    const std::string name = path.substr(path.rfind('\\') + 1);
    const int before = Running(name);
    ASSERT_TRUE(platform::StartProgram(path, "", ""));
    // Waits at most 100 × 20 ms = 2 s for the count to rise, and goes on without failing if it
    // never does.
    for (int wait = 0; wait < 100 && Running(name) == before; ++wait) std::this_thread::sleep_for(20ms);
  }

  ScratchDirectory scratch_{"process-control"};
  RecordingHost host_;
  RecordingPanel panel_;
};

TEST_F(ProcessControlTest, TheRunningTestComparesExactlyWhileStoppingIgnoresCase) {
  // Upper-case "MYSQLD-NT.exe" is not seen by the exact-name checks, yet StopMySql still ends it
  // and pauses 3000 ms.
  Start(Program(scratch_ / "a\\MYSQLD-NT.exe"));
  EXPECT_FALSE(ProcessRunning("mysqld-nt.exe"));
  EXPECT_FALSE(MySqlRunning());

  EXPECT_TRUE(StopMySql(panel_.Over(host_)).IsDone());
  EXPECT_EQ(Running("mysqld-nt.exe"), 0);
  EXPECT_EQ(host_.log, std::vector<std::string>{"pause 3000"});
}

TEST_F(ProcessControlTest, OneStopEndsOneOfTwoMySqlServers) {
  Start(Program(scratch_ / "a\\mysqld-nt.exe"));
  Start(Program(scratch_ / "b\\mysqld-nt.exe"));
  StopMySql(panel_.Over(host_));
  StopMySql(panel_.Over(host_));
  // The panel's MySQL flag after each stop: true while the second copy still runs, false once both
  // are gone.
  EXPECT_EQ(panel_.mySql, (std::vector<bool>{true, false}));
}

TEST_F(ProcessControlTest, StoppingAllZonesEndsEveryInstanceWhateverTheCaseOfItsName) {
  Start(Program(scratch_ / "1区\\ACCServer\\AccountServer.exe"));
  Start(Program(scratch_ / "2区\\ACCServer\\AccountServer.exe"));
  Start(Program(scratch_ / "1区\\MsgServer.exe"));
  Start(Program(scratch_ / "1区\\NpcServer.exe"));

  // All four copies end, NpcServer.exe included though the cleanup spells it Npcserver.exe, with
  // one 2000 ms pause; a second call finds nothing.
  EXPECT_EQ(StopAllZones(host_), 4);
  EXPECT_EQ(host_.log, std::vector<std::string>{"pause 2000"});
  for (const char* name : {"AccountServer.exe", "MsgServer.exe", "NpcServer.exe"}) EXPECT_EQ(Running(name), 0) << name;
  EXPECT_EQ(StopAllZones(host_), 0);
}

TEST_F(ProcessControlTest, TheAccountServerStartsOnlyAfterItsChecksInOrder) {
  const ServerLayout layout{scratch_ / "VARazore", scratch_ / "MySQL"};
  const std::string base = scratch_ / "SEV";
  // The registry entry points at this copy, whose path holds blanks.
  const std::string program = Program(scratch_ / "VARazore\\GameServer\\1 区\\ACC Server\\AccountServer.exe");
  CreateDirectoryPath(layout.ConfigFolder());
  WriteFixtureFile(layout.RegistryPath(), "[1]\r\nAccServer=" + program + "\r\n");
  const ZoneRow zone = testing::ListedZone("1", "1区", true);
  const StartIntervals intervals{"5s", "20"};

  struct Step {
    const char* what;
    std::function<void()> arrange;
    std::string refusal;  // "title|text"; empty: started
  };
  // The steps build on each other: each arrangement stays for the later steps. Every refusal names
  // the first check that still fails, in the order deployed, program under `base`, Gameserver
  // folder, MySQL running.
  const Step steps[] = {
      {"not deployed", [] {}, "启动服务器|该区尚未部署，无法启动，请部署完成后再试"},
      {"no program under the install folder", [] {}, "错误提示|系统找不到指定文件"},
      {"no Gameserver folder", [&] { Program(base + "\\GameServer\\1区\\ACCServer\\AccountServer.exe"); },
       "错误提示|该区未部署"},
      {"MySQL not running", [&] { CreateDirectoryPath(base + "\\GameServer\\1区\\Gameserver"); },
       "错误提示|MySQL数据库未能成功连接！"},
      {"everything in place", [&] { Start(Program(scratch_ / "mysql\\mysqld-nt.exe")); }, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.arrange();
    RecordingHost host;
    ZoneRow row = zone;
    // Only the first step takes the zone as not deployed; the shared row says deployed.
    if (std::string_view(step.what) == "not deployed") row.programDeployed = false;
    const OperationResult result = StartZoneAccServer(layout, base, row, intervals, host);
    if (step.refusal.empty()) {
      EXPECT_TRUE(result.IsDone());
      // Once started, it pauses for the first interval, "5s" read as 5000 ms.
      EXPECT_EQ(host.log, std::vector<std::string>{"pause 5000"});
    } else {
      EXPECT_EQ(result.outcome, OperationOutcome::Refused);
      EXPECT_EQ(host.log, std::vector<std::string>{"tell " + step.refusal});
    }
  }
  // The program recorded in the registry, whose path holds blanks, is the one that runs.
  for (int wait = 0; wait < 100 && Running("AccountServer.exe") == 0; ++wait) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(Running("AccountServer.exe"), 1);
}

TEST_F(ProcessControlTest, StartingAllZonesPausesAfterEachProgramAndSkipsUndeployedZones) {
  const ServerLayout layout{scratch_ / "VARazore", scratch_ / "MySQL"};
  CreateDirectoryPath(layout.ConfigFolder());
  WriteFixtureFile(layout.RegistryPath(),
                   "[1]\r\nAccServer=\r\nMsgServer=" + scratch_ / "none.exe" + "\r\nNpcServer=\r\n[2]\r\n[3]\r\n");
  const std::vector<ZoneRow> rows = {testing::ListedZone("1", "1区", true), testing::ListedZone("2", "2区", false),
                                     testing::ListedZone("3", "3区", true)};

  // Each deployed zone pauses three times, after each program, whether its entry is empty or its
  // file exists: 3000 twice for the first interval, then 0 for "abc". Undeployed zone 2 adds none.
  StartAllZones(layout, rows, {"3", "abc"}, host_);
  EXPECT_EQ(host_.log, (std::vector<std::string>{"pause 3000", "pause 3000", "pause 0", "pause 3000", "pause 3000",
                                                 "pause 0"}));
  // The recording host is emptied between the two runs.
  host_ = {};
  StartAllZones(layout, {}, {"10", "20"}, host_);
  // No zones, no pauses.
  EXPECT_TRUE(host_.log.empty());
}

TEST_F(ProcessControlTest, StartingMySqlWithoutItsProgramTellsWhereItBelongs) {
  const ServerLayout layout{scratch_ / "VARazore", scratch_ / "MySQL"};
  // With no MySQL program under the layout, the start is refused with a note on where the program
  // belongs, and the panel is not touched.
  EXPECT_EQ(StartMySql(layout, panel_.Over(host_)).outcome, OperationOutcome::Refused);
  EXPECT_EQ(host_.log, std::vector<std::string>{"tell 提示:|系统找不到MySql文件，请把MySql文件放在D盘主目录里！"});
  EXPECT_TRUE(panel_.mySql.empty());
}

}  // namespace
}  // namespace velkarn
