// Schedule runs over the real stand-ins: a maintenance stops the running zones and MySQL,
// copies every zone database aside, keeps the schedule's newest backups and no others of
// its own, and starts MySQL and exactly the zones that ran; a restart that can't start one
// zone names it and still restarts the others.

#include "schedules/schedule_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "deploy/database_backup.h"
#include "deploy/database_backup_folder.h"
#include "platform/processes.h"
#include "platform/tcp_probe.h"
#include "process/process_names.h"
#include "process/server_services.h"
#include "support/action_record_fixture.h"
#include "support/standin_programs.h"
#include "support/standin_zones.h"
#include "util/file_utils.h"
#include "util/gbk_text.h"

#include <windows.h>

namespace velkarn {
namespace {

using testing::PlacedZone;
using testing::ReadFixtureFile;
using testing::WriteFixtureFile;

bool Alive(std::uint32_t processId) {
  const auto processes = platform::SnapshotProcesses();
  return processes && std::any_of(processes->begin(), processes->end(),
                                  [&](const platform::ProcessEntry& entry) { return entry.id == processId; });
}

// The run's lines; its pauses take their real time, as the stand-ins need it.
struct SleepingHost final : OperationHost {
  bool Ask(const Question&) override { return false; }
  void Tell(const Notice& notice) override { lines.push_back("tell " + notice.text); }
  void AppendProgressLine(std::string_view line) override { lines.emplace_back(line); }
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override { Sleep(milliseconds); }
  std::vector<std::string> lines;
};

class ScheduleRunTest : public ::testing::Test, protected testing::StandInZones {
 protected:
  ScheduleRunTest() : StandInZones("schedule-run") {}

  // The zone's three programs started behind their gates; their process ids.
  std::vector<std::uint32_t> StartZone(const PlacedZone& zone) {
    SleepingHost host;
    const ZoneProcessesReport started = StartZoneWhenReady(layout_, zone.section, {20, LoopbackPortProbe()}, host);
    EXPECT_TRUE(started.result.IsDone()) << started.result.reason;
    std::vector<std::uint32_t> ids;
    for (const ZoneProgramStep& step : started.steps) {
      if (step.processId != 0) ids.push_back(step.processId);
    }
    return ids;
  }

  // The ids of the processes running the zone's three program files.
  std::vector<std::uint32_t> RunningIds(const PlacedZone& zone) {
    std::vector<std::uint32_t> ids;
    for (const platform::ProcessEntry& entry : platform::SnapshotProcesses().value_or(std::vector<platform::ProcessEntry>{})) {
      const std::string path = platform::ProcessImagePath(entry.id);
      if (EqualsIgnoringAsciiCase(path, zone.acc) || EqualsIgnoringAsciiCase(path, zone.msg) ||
          EqualsIgnoringAsciiCase(path, zone.npc)) {
        ids.push_back(entry.id);
      }
    }
    return ids;
  }

  ScheduleRunLinks Links(int readySeconds = 20) {
    return {layout_, {readySeconds, LoopbackPortProbe()},
            [this](const std::string& section) { disarmed_.push_back(section); }};
  }

  std::vector<std::string> disarmed_;
};

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : platform::ListMatchingEntries(folder + "\\*").value_or(std::vector<platform::DirectoryEntry>{})) {
    if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ScheduleRunTest, AMaintenanceBacksUpWithMySqlStoppedKeepsItsNewestAndStartsWhatRan) {
  const PlacedZone one = PlaceZone("1", "S1", true, "db1");
  const PlacedZone two = PlaceZone("2", "S2", true, "db2");
  const PlacedZone three = PlaceZone("3", "S3", true, "db1");  // shares zone 1's database, not running
  PlaceMySql();
  for (const char* database : {"db1", "db2"}) {
    CreateDirectoryPath(layout_.mySqlDir + "\\data\\" + database);
    WriteFixtureFile(layout_.mySqlDir + "\\data\\" + database + "\\users.MYD", std::string("rows of ") + database);
    WriteFixtureFile(layout_.mySqlDir + "\\data\\" + database + "\\users.frm", "table");
  }
  const std::string backups = DatabaseBackupFolder(layout_);
  const std::vector<std::string> before = {"db1-20260101-040000",       "db1-20260102-040000-plan1",
                                           "db1-20260103-040000-plan1", "db1-20260104-040000-plan1",
                                           "db1-20260105-040000-plan2", "db2-20260104-040000-plan1"};
  for (const std::string& name : before) {
    CreateDirectoryPath(backups + "\\" + name);
    WriteFixtureFile(backups + "\\" + name + "\\users.MYD", "old");
  }
  testing::ActionRecordFixture record(scratch_ / "program", "service");

  SleepingHost startHost;
  ASSERT_TRUE(StartMySql(layout_, startHost).IsDone());
  const std::vector<std::uint32_t> oneBefore = StartZone(one);
  const std::vector<std::uint32_t> twoBefore = StartZone(two);
  ASSERT_EQ(oneBefore.size(), 3u);
  const auto actionsBefore = record.Actions().size();

  Schedule schedule;
  schedule.id = 1;
  schedule.kind = ScheduleKind::Maintenance;
  schedule.keptBackups = 2;
  SleepingHost host;
  const ScheduleRunReport report = RunSchedule(schedule, Links(), host);

  EXPECT_TRUE(report.result.IsDone()) << report.Summary(schedule);
  EXPECT_TRUE(report.zonesLeftStopped.empty());
  EXPECT_EQ(disarmed_, (std::vector<std::string>{"1", "2"}));
  // Two new backups, one per database, whole and marked as the schedule's.
  ASSERT_EQ(report.backups.size(), 2u);
  for (const std::string& backup : report.backups) {
    const std::string database = backup.substr(0, 3);
    EXPECT_EQ(ScheduleOfBackupName(backup, database), 1) << backup;
    EXPECT_EQ(ReadFixtureFile(backups + "\\" + backup + "\\users.MYD"), "rows of " + database);
    EXPECT_EQ(ReadFixtureFile(backups + "\\" + backup + "\\users.frm"), "table");
  }
  // db1 keeps the new backup and its newest older one of schedule 1; the backup made by
  // hand, schedule 2's and db2's single older one stay.
  std::vector<std::string> expected = {"db1-20260101-040000", "db1-20260104-040000-plan1", "db1-20260105-040000-plan2",
                                       "db2-20260104-040000-plan1", report.backups[0], report.backups[1]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(backups), expected);
  EXPECT_EQ(report.deletedBackups, (std::vector<std::string>{"db1-20260103-040000-plan1", "db1-20260102-040000-plan1"}));

  // MySQL and zones 1 and 2 run again, as new processes; zone 3 still doesn't.
  EXPECT_TRUE(MySqlRunning());
  EXPECT_TRUE(platform::AcceptsTcpOnLoopback(sqlPort_, 1000));
  for (const auto& [zone, earlier] : {std::pair{one, oneBefore}, std::pair{two, twoBefore}}) {
    const std::vector<std::uint32_t> now = RunningIds(zone);
    EXPECT_EQ(now.size(), 3u) << zone.section;
    for (const std::uint32_t id : earlier) EXPECT_FALSE(Alive(id)) << zone.section << " kept an old process";
  }
  EXPECT_TRUE(RunningIds(three).empty());

  // Each step recorded itself, in the order it was done.
  std::vector<std::string> actions = record.Actions();
  actions.erase(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(actionsBefore));
  EXPECT_EQ(actions, (std::vector<std::string>{"1 stop done", "2 stop done", " mysql-stop done", "1 backup done",
                                               "2 backup done", " mysql-start done", "1 start done",
                                               "2 start done"}));
}

TEST_F(ScheduleRunTest, ARestartThatCantStartOneZoneNamesItAndRestartsTheOthers) {
  const PlacedZone one = PlaceZone("1", "S1");
  const PlacedZone two = PlaceZone("2", "S2");
  const std::string mySql = PlaceMySql();
  platform::StartProgram(mySql, "", ContainingDirectory(mySql));
  const std::vector<std::uint32_t> oneBefore = StartZone(one);
  StartZone(two);
  // Zone 2's account server won't listen any more once started again.
  WriteFixtureFile(ContainingDirectory(two.acc) + "config.ini", "[System]\r\nSERVER_TITLE=S2\r\n");

  Schedule schedule;
  schedule.id = 4;
  schedule.zones = {"2", "1", "7"};
  SleepingHost host;
  const ScheduleRunReport report = RunSchedule(schedule, Links(2), host);

  EXPECT_EQ(report.result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(report.zonesLeftStopped, (std::vector<std::string>{"2"}));
  EXPECT_EQ(report.done, (std::vector<std::string>{"1区已重启"}));
  ASSERT_EQ(report.notDone.size(), 2u);
  EXPECT_TRUE(report.notDone[0].starts_with("2区未能启动：等待AccountServer.exe在端口" + std::to_string(two.accPort)))
      << report.notDone[0];
  EXPECT_EQ(report.notDone[1], "没有这个区：7");
  const std::string summary = report.Summary(schedule);
  EXPECT_TRUE(summary.starts_with("计划任务4（重启区服）：以下区保持停止：2\r\n完成：1区已重启\r\n未完成：2区未能启动："))
      << summary;
  EXPECT_EQ(RunningIds(one).size(), 3u);
  for (const std::uint32_t id : oneBefore) EXPECT_FALSE(Alive(id));
  EXPECT_EQ(disarmed_, (std::vector<std::string>{"2", "1"}));
}

}  // namespace
}  // namespace velkarn
