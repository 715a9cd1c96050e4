// The keeper over a clock of the test's own: runs found due at their minute, two at one
// minute one after the other in id order, a run missed while no runner looked skipped or
// run by how late it is found, a run cut short shown as interrupted, a run that gets no
// turn left due, and every outcome in the record and the runs' state. The schedules'
// runs touch no zone: one names a zone the registry lacks, the other restarts the running
// zones, of which there are none.

#include "schedules/schedule_keeper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/action_record_fixture.h"
#include "support/recording_host.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"
#include "util/profile_file.h"

namespace velkarn {
namespace {

using testing::WriteFixtureFile;

ScheduleMinute At(const std::string& text) { return ParseScheduleMinute(text).value(); }

class ScheduleKeeperTest : public ::testing::Test {
 protected:
  ScheduleKeeperTest() {
    CreateDirectoryPath(scratch_ / "VARazore\\config");
    WriteFixtureFile(scratch_ / "VARazore\\config\\DirSet.ini", "");
    WriteFixtureFile(scratch_ / "VelkarnSettings.ini",
                     "[Settings]\r\nServerRoot=" + (scratch_ / "VARazore") + "\r\nMySqlDir=" + (scratch_ / "MySQL") +
                         "\r\n[Schedules]\r\n2=restart daily 04:00\r\n1=restart daily 04:00 zones=9\r\n"
                         "3=restart weekly\r\n");
  }

  ScheduleKeeper Keeper() {
    return ScheduleKeeper({scratch_.Path(), [this] { return now_; },
                           [this]() -> std::optional<OperationGate::Turn> {
                             ++turnsAsked_;
                             if (!turnsGiven_) return std::nullopt;
                             return gate_.TryTake();
                           },
                           [this] { return ScheduleRunLinks{layout_, {1, LoopbackPortProbe()}, {}}; }});
  }

  std::string RunsValue(const std::string& section, const std::string& key) {
    return ProfileFile(scratch_ / "history\\schedule-runs.ini").Read(section, key);
  }

  static std::vector<std::string> Shown(const std::vector<ScheduleOutcome>& outcomes) {
    std::vector<std::string> shown;
    for (const ScheduleOutcome& outcome : outcomes) shown.push_back(std::to_string(outcome.schedule.id) + " " + outcome.outcome);
    return shown;
  }

  testing::ScratchDirectory scratch_{"schedule-keeper"};
  ServerLayout layout_{scratch_ / "VARazore", scratch_ / "MySQL"};
  testing::ActionRecordFixture record_{scratch_.Path(), "console"};
  testing::RecordingHost host_;
  OperationGate gate_;
  ScheduleMinute now_ = At("2026-12-16 03:00");
  bool turnsGiven_ = true;
  int turnsAsked_ = 0;
};

TEST_F(ScheduleKeeperTest, DueRunsRunAtTheirMinuteOneAfterTheOtherAndAreRecorded) {
  ScheduleKeeper keeper = Keeper();
  EXPECT_TRUE(keeper.Look(host_).empty()) << "hand-written lines count from the first look";
  EXPECT_EQ(RunsValue("Schedule1", "Handled"), "2026-12-16 03:00");

  now_ = At("2026-12-16 03:59");
  EXPECT_TRUE(keeper.Look(host_).empty());
  now_ = At("2026-12-16 04:00");
  const std::vector<ScheduleOutcome> outcomes = keeper.Look(host_);
  EXPECT_EQ(Shown(outcomes), (std::vector<std::string>{"1 failed", "2 done"}));
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].text, "计划任务1（重启区服）\r\n未完成：没有这个区：9");
  EXPECT_EQ(outcomes[1].text, "计划任务2（重启区服）\r\n完成：没有运行中的区");
  EXPECT_TRUE(keeper.Look(host_).empty()) << "a run happens once";

  EXPECT_EQ(record_.Actions(), (std::vector<std::string>{" schedule-restart failed", " schedule-restart done"}));
  EXPECT_EQ(record_.Entries()[0].reason, "计划任务2（重启区服）\r\n完成：没有运行中的区");
  EXPECT_EQ(RunsValue("Schedule1", "LastRun"), "2026-12-16 04:00");
  EXPECT_EQ(RunsValue("Schedule1", "Outcome"), "failed");
  EXPECT_EQ(RunsValue("Schedule1", "Text"), "计划任务1（重启区服）；未完成：没有这个区：9");
  EXPECT_EQ(RunsValue("Schedule2", "Outcome"), "done");
  EXPECT_EQ(RunsValue("Schedule3", "Handled"), "") << "a line that doesn't parse never runs";
}

TEST_F(ScheduleKeeperTest, RunsMissedWhileNoRunnerLookedAreSkippedOrRunByHowLateTheyAre) {
  Keeper().Look(host_);  // 03:00: the runs count from here; a runner last looked then
  now_ = At("2026-12-16 04:45");
  std::vector<ScheduleOutcome> outcomes = Keeper().Look(host_);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_EQ(record_.Actions(), (std::vector<std::string>{" schedule-restart skipped", " schedule-restart skipped"}));
  EXPECT_EQ(record_.Entries()[0].reason,
            "计划任务2（重启区服，每天 04:00）错过了2026-12-16 04:00的执行（晚了45分钟），已跳过");
  EXPECT_EQ(RunsValue("Schedule2", "Outcome"), "skipped");

  // Off again until 04:20 two days later: yesterday's run is passed over, today's runs.
  now_ = At("2026-12-18 04:20");
  outcomes = Keeper().Look(host_);
  EXPECT_EQ(Shown(outcomes), (std::vector<std::string>{"1 failed", "2 done"}));
  EXPECT_EQ(RunsValue("Schedule2", "Handled"), "2026-12-18 04:00");
}

TEST_F(ScheduleKeeperTest, ARunWithoutATurnStaysDueAndACutShortRunShowsAsInterrupted) {
  ScheduleKeeper keeper = Keeper();
  keeper.Look(host_);
  now_ = At("2026-12-16 04:00");
  turnsGiven_ = false;
  EXPECT_TRUE(keeper.Look(host_).empty());
  EXPECT_EQ(turnsAsked_, 1) << "the turns stop being asked for once one is refused";
  EXPECT_EQ(RunsValue("Schedule1", "Handled"), "2026-12-16 03:00");
  turnsGiven_ = true;
  now_ = At("2026-12-16 04:01");
  EXPECT_EQ(Shown(keeper.Look(host_)), (std::vector<std::string>{"1 failed", "2 done"}));

  // A program that ended in the middle of a run left "running"; the next runner says so.
  ProfileFile(scratch_ / "history\\schedule-runs.ini").Write("Schedule2", "Outcome", "running");
  Keeper().Look(host_);
  EXPECT_EQ(RunsValue("Schedule2", "Outcome"), "interrupted");
  EXPECT_EQ(ScheduleOutcomeText("interrupted"), "中断");
}

TEST_F(ScheduleKeeperTest, RunNowRunsOneScheduleAndLeavesItsDueRunsAlone) {
  ScheduleKeeper keeper = Keeper();
  keeper.Look(host_);
  now_ = At("2026-12-16 03:30");
  const std::optional<ScheduleOutcome> outcome = keeper.RunNow(2, host_);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->outcome, "done");
  EXPECT_EQ(RunsValue("Schedule2", "LastRun"), "2026-12-16 03:30");
  EXPECT_EQ(RunsValue("Schedule2", "Handled"), "2026-12-16 03:00");
  EXPECT_FALSE(keeper.RunNow(3, host_)) << "a line that doesn't parse";
  EXPECT_FALSE(keeper.RunNow(8, host_));
  now_ = At("2026-12-16 04:00");
  EXPECT_EQ(Shown(keeper.Look(host_)), (std::vector<std::string>{"1 failed", "2 done"}));
}

}  // namespace
}  // namespace velkarn
