// The zone watch's decisions over a virtual clock: which losses restart a zone, when the
// restarts within the window are used up, and what the zone list shows meanwhile.

#include "process/zone_supervision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkarn {
namespace {

using std::chrono::minutes;

// One look at zone "1" at `minute` with `running` of its three programs, what the watch
// decided then (as "restart N" / "give up N" / "") and the state shown before the restart
// it decided ends.
struct Look {
  int minute;
  int running;
  std::string decided;
  std::string shown;
};

std::string Decided(const std::vector<WatchDecision>& decisions) {
  std::string text;
  for (const WatchDecision& decision : decisions) {
    text += (decision.action == WatchAction::Restart ? "restart " : "give up ") +
            std::to_string(decision.restartsInWindow);
  }
  return text;
}

// Plays the looks against a watch of zone "1" limited to 2 restarts in 30 minutes; every
// restart ends before the next look.
void Play(ZoneSupervisor& watch, const std::vector<Look>& looks) {
  const WatchClock::time_point start{};
  for (const Look& look : looks) {
    const auto decisions = watch.Observe({{"1", look.running, 3}}, start + minutes(look.minute));
    EXPECT_EQ(Decided(decisions), look.decided) << "minute " << look.minute;
    EXPECT_EQ(ZoneRunStateText(watch.StateOf("1")), look.shown) << "minute " << look.minute;
    for (const WatchDecision& decision : decisions) {
      if (decision.action == WatchAction::Restart) watch.RestartEnded(decision.section, false);
    }
  }
}

TEST(ZoneSupervision, RestartsALostProgramUntilTheWindowIsUsedUpThenGivesUp) {
  ZoneSupervisor watch({2, 30});
  watch.SetWatched("1", true);
  Play(watch, {
                  {0, 0, "", "已停止"},          // not armed while it was never whole
                  {1, 2, "", "部分运行"},        // a start under way
                  {2, 3, "", "运行中"},          // armed
                  {3, 2, "restart 1", "正在重启"},
                  {4, 3, "", "运行中"},
                  {5, 0, "restart 2", "正在重启"},
                  {6, 3, "", "运行中"},
                  {7, 2, "give up 2", "已放弃"},  // a third loss within 30 minutes
                  {8, 0, "", "已放弃"},          // stopped by the watch
                  {9, 0, "", "已放弃"},
              });
}

TEST(ZoneSupervision, RestartsOlderThanTheWindowNoLongerCount) {
  ZoneSupervisor watch({2, 30});
  watch.SetWatched("1", true);
  Play(watch, {
                  {0, 3, "", "运行中"},
                  {1, 2, "restart 1", "正在重启"},
                  {2, 3, "", "运行中"},
                  {20, 2, "restart 2", "正在重启"},
                  {21, 3, "", "运行中"},
                  {31, 2, "restart 2", "正在重启"},  // the one at minute 1 left the window
                  {32, 3, "", "运行中"},
                  {45, 2, "give up 2", "已放弃"},    // minutes 20 and 31 are still in it
              });
}

TEST(ZoneSupervision, AStartByHandAfterGivingUpCountsAfresh) {
  ZoneSupervisor watch({1, 30});
  watch.SetWatched("1", true);
  Play(watch, {
                  {0, 3, "", "运行中"},
                  {1, 2, "restart 1", "正在重启"},
                  {2, 3, "", "运行中"},
                  {3, 2, "give up 1", "已放弃"},
                  {4, 0, "", "已放弃"},
                  {5, 3, "", "运行中"},  // the operator started it again
                  {6, 2, "restart 1", "正在重启"},
              });
}

TEST(ZoneSupervision, StopsByTheOperatorAndUnwatchedZonesAreNeverRestarted) {
  ZoneSupervisor watch({5, 30});
  watch.SetWatched("1", true);
  watch.SetWatched("2", true);
  const WatchClock::time_point now{};
  EXPECT_TRUE(watch.Observe({{"1", 3, 3}, {"2", 3, 3}, {"3", 3, 3}}, now).empty());

  watch.Disarm("1");
  const auto afterOneStop = watch.Observe({{"1", 0, 3}, {"2", 3, 3}, {"3", 0, 3}}, now);
  EXPECT_EQ(Decided(afterOneStop), "") << "zone 1 was stopped by the operator, zone 3 is not watched";
  EXPECT_EQ(ZoneRunStateText(watch.StateOf("3")), "已停止");

  watch.DisarmAll();
  EXPECT_TRUE(watch.Observe({{"1", 0, 3}, {"2", 0, 3}, {"3", 0, 3}}, now).empty());

  // Started again, both are watched as before.
  watch.Observe({{"1", 3, 3}, {"2", 3, 3}}, now);
  const auto lost = watch.Observe({{"1", 3, 3}, {"2", 1, 3}}, now);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].section, "2");

  // While the restart runs the zone shows it and isn't looked at again.
  EXPECT_EQ(ZoneRunStateText(watch.StateOf("2")), "正在重启");
  EXPECT_TRUE(watch.Observe({{"2", 1, 3}}, now).empty());

  watch.SetWatched("2", false);
  EXPECT_EQ(ZoneRunStateText(watch.StateOf("2")), "部分运行");
  EXPECT_EQ(watch.WatchedSections(), (std::vector<std::string>{"1"}));
}

TEST(ZoneSupervision, AStopThatBeginsDuringALookOrBeforeTheRestartWins) {
  ZoneSupervisor watch({5, 30});
  watch.SetWatched("1", true);
  watch.SetWatched("2", true);
  const WatchClock::time_point now{};

  // The process list was read while zone 1 still ran in full, then the operator stopped it.
  const StopCounts atLook = watch.StopsSoFar();
  watch.Disarm("1");
  watch.Observe({{"1", 3, 3}, {"2", 3, 3}}, now, atLook);
  EXPECT_TRUE(watch.Observe({{"1", 0, 3}, {"2", 3, 3}}, now, watch.StopsSoFar()).empty())
      << "zone 1 was not armed by the look that overlapped its stop";

  // Zone 2 lost a program; before the restart got its turn the operator stopped it.
  const auto decisions = watch.Observe({{"1", 0, 3}, {"2", 2, 3}}, now, watch.StopsSoFar());
  ASSERT_EQ(decisions.size(), 1u);
  watch.Disarm("2");
  EXPECT_FALSE(watch.Confirm(decisions[0]));
  EXPECT_EQ(ZoneRunStateText(watch.StateOf("2")), "部分运行");
  EXPECT_TRUE(watch.Observe({{"2", 0, 3}}, now, watch.StopsSoFar()).empty());

  // The withdrawn restart didn't count: started again, zone 2 has all five.
  watch.Observe({{"2", 3, 3}}, now);
  for (int restart = 1; restart <= 5; ++restart) {
    const auto again = watch.Observe({{"2", 2, 3}}, now);
    ASSERT_EQ(Decided(again), "restart " + std::to_string(restart));
    EXPECT_TRUE(watch.Confirm(again[0]));
    watch.RestartEnded("2", true);
    EXPECT_EQ(ZoneRunStateText(watch.StateOf("2")), "运行中") << "a restart that started all shows at once";
  }
  EXPECT_EQ(Decided(watch.Observe({{"2", 2, 3}}, now)), "give up 5");
}

TEST(ZoneSupervision, AZoneWithFewerProgramsIsWholeWithThoseRunning) {
  ZoneSupervisor watch({5, 30});
  watch.SetWatched("1", true);
  watch.Observe({{"1", 2, 2}}, {});
  EXPECT_EQ(ZoneRunStateText(watch.StateOf("1")), "运行中");
  EXPECT_EQ(Decided(watch.Observe({{"1", 1, 2}}, {})), "restart 1");
}

TEST(ZoneSupervision, TheLimitFromTheSettings) {
  struct Case {
    const char* restarts;
    const char* minutes;
    int wantRestarts, wantMinutes;
  };
  for (const Case& c : {Case{"5", "30", 5, 30}, Case{"2", "10", 2, 10}, Case{"0", "-3", 5, 30},
                        Case{"abc", "", 5, 30}, Case{"3次", "15分钟", 3, 15}}) {
    const RestartLimit limit = RestartLimitFrom(c.restarts, c.minutes);
    EXPECT_EQ(limit.restarts, c.wantRestarts) << c.restarts;
    EXPECT_EQ(limit.minutes, c.wantMinutes) << c.minutes;
  }
}

TEST(ZoneSupervision, TheWatchedZonesAsTheSettingsKeepThem) {
  EXPECT_EQ(WatchedZonesFromText(" 1, 3,,10 ,"), (std::vector<std::string>{"1", "3", "10"}));
  EXPECT_TRUE(WatchedZonesFromText("").empty());
  EXPECT_EQ(WatchedZonesText({"1", "3", "10"}), "1,3,10");
  EXPECT_EQ(WatchedZonesText({}), "");
}

}  // namespace
}  // namespace velkarn
