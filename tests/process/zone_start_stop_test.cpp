// Starting one zone behind its port gates and stopping it, over the real stand-ins: MySQL
// that listens late or never, the account server on its LOGINLISTENPORT, the message
// server on the port inside its program file; two zones whose programs share their names,
// of which only the one asked for is stopped; programs that close when asked, ignore the
// request or answer it with a question; and the zone watch, which restarts a program
// killed from outside and gives the zone up after its limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "net/notifier.h"
#include "platform/processes.h"
#include "platform/tcp_probe.h"
#include "process/process_names.h"
#include "process/zone_start_stop.h"
#include "process/zone_watch.h"
#include "standins/loopback_client.h"
#include "support/action_record_fixture.h"
#include "support/recording_host.h"
#include "support/recording_http_service.h"
#include "support/scratch_directory.h"
#include "support/standin_programs.h"
#include "support/standin_zones.h"
#include "util/file_utils.h"
#include "util/process_utils.h"
#include "zip_fixture.h"
#include "zoneconfig/msg_port_patch.h"
#include "zones/zone_rules.h"

#include <windows.h>

namespace velkarn {
namespace {

using testing::FreeLoopbackPort;
using testing::PlaceStandIn;
using testing::PlacedZone;
using testing::ReadFixtureFile;
using testing::ReadStartLines;
using testing::RecordingHost;
using testing::ScratchDirectory;
using testing::StartLogOf;
using testing::WaitForStartLines;
using testing::WriteFixtureFile;

// Passes 200 to the loopback probe, so each check is bounded rather than waiting indefinitely.
bool Listening(int port) { return platform::AcceptsTcpOnLoopback(port, 200); }

// Looks the id up in a fresh process snapshot; a snapshot that fails counts as not alive.
bool Alive(std::uint32_t processId) {
  const auto processes = platform::SnapshotProcesses();
  return processes && std::any_of(processes->begin(), processes->end(),
                                  [&](const platform::ProcessEntry& entry) { return entry.id == processId; });
}


// A host whose pauses take real time, that starts MySQL at its fourth pause, and that
// notes at the n-th program's start whether the first n of the watched ports (MySQL's,
// then each earlier program's) accepted connections.
class LateMySqlHost final : public OperationHost {
 public:
  // The ports are expected in start order: MySQL's, then the account server's, then the message
  // server's.
  LateMySqlHost(std::string mySqlProgram, std::vector<int> ports)
      : mySqlProgram_(std::move(mySqlProgram)), ports_(std::move(ports)) {}

  bool Ask(const Question&) override { return false; }
  void Tell(const Notice& notice) override { log.push_back("tell " + notice.text); }
  void AppendProgressLine(std::string_view line) override {
    std::string entry(line);
    // Each started line is cut at the full-width parenthesis and followed by one yes or no per
    // watched port for the first n ports at the n-th start; for example, at the second start
    // (MsgServer) the MySQL and account ports are probed, giving "listening: yes yes".
    if (entry.starts_with("已启动")) {
      entry = entry.substr(0, entry.find("（")) + " listening:";
      ++starts_;
      for (int i = 0; i < starts_ && i < static_cast<int>(ports_.size()); ++i) {
        entry += Listening(ports_[i]) ? " yes" : " no";
      }
    }
    log.push_back(entry);
  }
  void SetProgress(int, int) override {}
  // The count is kept even after MySQL starts, so the test can check that at least four pauses
  // happened.
  void Pause(int milliseconds) override {
    if (++pauses == 4) {
      log.push_back("mysql starts");
      platform::StartProgram(mySqlProgram_, "", ContainingDirectory(mySqlProgram_));
    }
    Sleep(milliseconds);
  }

  std::vector<std::string> log;
  int pauses = 0;

 private:
  std::string mySqlProgram_;
  std::vector<int> ports_;
  int starts_ = 0;
};

// A host whose pauses take their real time, counted; it answers every question with
// `agree`, and calls `onPause` (when set) before each pause.
struct SleepingHost final : OperationHost {
  // Every question gets the same answer from `agree`; notice texts are concatenated into `told`
  // with no separator.
  bool Ask(const Question&) override { return agree; }
  void Tell(const Notice& notice) override { told += notice.text; }
  void AppendProgressLine(std::string_view line) override { lines.emplace_back(line); }
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override {
    ++pauses;
    if (onPause) onPause();
    Sleep(milliseconds);
  }
  bool agree = false;
  std::function<void()> onPause;
  int pauses = 0;
  std::string told;
  std::vector<std::string> lines;
};

// The captions of the process's visible top-level windows.
std::vector<std::string> VisibleCaptionsOf(std::uint32_t processId) {
  std::vector<std::string> captions;
  // Windows whose state can't be queried are skipped; only visible ones owned by the process
  // count.
  for (const platform::WindowId window : platform::TopLevelWindowsInOrder()) {
    const auto state = platform::QueryTopLevelWindow(window);
    if (state && state->processId == processId && state->visible) captions.push_back(platform::ReadWindowCaption(window));
  }
  return captions;
}

class ZoneStartStopTest : public ::testing::Test, protected testing::StandInZones {
 protected:
  ZoneStartStopTest() : StandInZones("zone-start-stop") {}

  // A program is asked to close through its window, which shows a moment after its start.
  static void WaitForWindows(const std::vector<std::uint32_t>& ids) {
    for (const std::uint32_t id : ids) {
      // Polls up to 100 times at 100 ms, about 10 s per program, before the assertion fails.
      for (int wait = 0; wait < 100 && FindProcessWindow(id) == 0; ++wait) Sleep(100);
      ASSERT_NE(FindProcessWindow(id), 0u) << "the window of " << id << " never showed";
    }
  }
};

TEST_F(ZoneStartStopTest, StartWaitsForLateMySqlThenStartsAccMsgNpcEachAfterThePreviousPortListens) {
  const PlacedZone zone = PlaceZone("1", "S1", true);
  // MySQL is placed but not started here; the host starts it at its fourth pause.
  LateMySqlHost host(PlaceMySql(), {sqlPort_, zone.accPort, zone.msgPort});

  // The 60 is the gate's limit in seconds; with 250 ms pauses it allows 240 pauses.
  const ZoneProcessesReport report = StartZoneWhenReady(layout_, "1", {60, LoopbackPortProbe()}, host);

  ASSERT_TRUE(report.result.IsDone()) << report.result.reason;
  const std::string sql = std::to_string(sqlPort_), acc = std::to_string(zone.accPort),
                    msg = std::to_string(zone.msgPort);
  // Drop the waiting lines' repetitions: the order of what happened is what counts.
  std::vector<std::string> events;
  // The waiting lines repeat once per pause, so consecutive duplicates are collapsed and only the
  // order of events remains.
  for (const std::string& entry : host.log) {
    if (events.empty() || events.back() != entry) events.push_back(entry);
  }
  // Each "yes" shows that, when a program was started, every earlier gate's port already listened.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "等待MySQL在端口" + sql + "就绪...", "mysql starts", "MySQL 端口" + sql + "已就绪",
                        "已启动AccountServer.exe listening: yes",
                        "等待AccountServer.exe在端口" + acc + "就绪...", "AccountServer.exe 端口" + acc + "已就绪",
                        "已启动MsgServer.exe listening: yes yes", "等待MsgServer.exe在端口" + msg + "就绪...",
                        "MsgServer.exe 端口" + msg + "已就绪", "已启动Npcserver.exe listening: yes yes yes"}));
  EXPECT_GE(host.pauses, 4);

  ASSERT_EQ(report.steps.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"MySQL", "ready"}, {"AccServer", "ready"}, {"MsgServer", "ready"}, {"NpcServer", "started"}};
  std::vector<std::string> startTimes;
  // Step 0 is MySQL, started by the host rather than the zone start, so it has no start log to
  // check.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(report.steps[i].program, expected[i].first);
    EXPECT_EQ(report.steps[i].state, expected[i].second);
    if (i == 0) continue;
    const auto lines = WaitForStartLines(StartLogOf(report.steps[i].path), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].processId, report.steps[i].processId);
    // The program's working directory plus a backslash must equal its containing folder, which
    // ends in a backslash.
    EXPECT_EQ(lines[0].workingDirectory + "\\", ContainingDirectory(report.steps[i].path));
    startTimes.push_back(lines[0].time);
  }
  // The three programs' own start logs must show them starting in the order acc, msg, npc.
  EXPECT_TRUE(std::is_sorted(startTimes.begin(), startTimes.end()));

  // Started again, the zone's running programs are left as they are.
  RecordingHost again;
  // A second start finds every program running, reports each step after MySQL as "running", and
  // starts nothing new.
  const ZoneProcessesReport second = StartZoneWhenReady(layout_, "1", {60, LoopbackPortProbe()}, again);
  ASSERT_TRUE(second.result.IsDone()) << second.result.reason;
  for (std::size_t i = 1; i < second.steps.size(); ++i) EXPECT_EQ(second.steps[i].state, "running");
  for (const std::string& program : {zone.acc, zone.msg, zone.npc}) {
    EXPECT_EQ(ReadStartLines(StartLogOf(program)).size(), 1u) << program;
  }
}

TEST_F(ZoneStartStopTest, AGateNotMetInTimeStopsTheSequenceNamingTheProgramAndPort) {
  const PlacedZone zone = PlaceZone("1", "S1", false);
  struct Case {
    const char* name;
    bool mySqlListens;
    std::string reason;
    std::vector<std::string> startedPrograms;
  };
  const std::vector<Case> cases = {
      {"MySQL never listens", false,
       "等待MySQL在端口" + std::to_string(sqlPort_) + "就绪超过2秒，已停止启动该区", {}},
      {"the account server never listens", true,
       "等待AccountServer.exe在端口" + std::to_string(zone.accPort) + "就绪超过2秒，已停止启动该区", {zone.acc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the first case MySQL's port is never seen listening; in the second it is always reported
    // ready, and every other port is truly probed.
    const PortProbe probe = [&](int port) { return (c.mySqlListens && port == sqlPort_) || Listening(port); };
    RecordingHost host;
    const ZoneProcessesReport report = StartZoneWhenReady(layout_, "1", {2, probe}, host);

    EXPECT_EQ(report.result.outcome, OperationOutcome::Failed);
    EXPECT_EQ(report.result.reason, c.reason);
    // A 2 s gate at 250 ms per pause gives exactly 8 pauses before the sequence stops.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "pause 250"), 8);
    EXPECT_EQ(report.steps.back().state, "timed-out");
    ASSERT_FALSE(host.notices.empty());
    EXPECT_NE(host.notices.back().text.find(c.reason), std::string::npos);
    for (const std::string& program : {zone.acc, zone.msg, zone.npc}) {
      const bool started = std::find(c.startedPrograms.begin(), c.startedPrograms.end(), program) !=
                           c.startedPrograms.end();
      // A started program's start line can land late, so it is waited for before counting.
      if (started) WaitForStartLines(StartLogOf(program), 1);
      EXPECT_EQ(ReadStartLines(StartLogOf(program)).size(), started ? 1u : 0u) << program;
    }
  }
}

TEST_F(ZoneStartStopTest, AProgramThatEndsRightAfterItsStartEndsTheWaitAtOnce) {
  const PlacedZone zone = PlaceZone("1", "S1", true);
  const std::string mySql = PlaceMySql();
  ASSERT_TRUE(platform::StartProgram(mySql, "", ContainingDirectory(mySql)));
  // Another message server holds the zone's message port, so the zone's own one ends
  // at once; the probe doesn't see the holder, as if the port were free at the start.
  const std::string holder = scratch_ / "holder\\MsgServer.exe";
  CreateDirectoryPath(scratch_ / "holder");
  WriteFixtureFile(holder, ReadFixtureFile(zone.msg));
  ASSERT_TRUE(platform::StartProgram(holder, "", scratch_ / "holder"));
  // Waits up to 10 s for both the holder and MySQL to listen.
  for (int wait = 0; wait < 100 && !(Listening(zone.msgPort) && Listening(sqlPort_)); ++wait) Sleep(100);
  ASSERT_TRUE(Listening(zone.msgPort));
  // The probe hides the message port, so without noticing the exit the gate would wait out its
  // full 60 s.
  const PortProbe probe = [&](int port) { return port != zone.msgPort && Listening(port); };

  // Pauses take their real time here, so the program's end is seen as it happens.
  SleepingHost host;
  const ZoneProcessesReport report = StartZoneWhenReady(layout_, "1", {60, probe}, host);
  EXPECT_EQ(report.result.outcome, OperationOutcome::Failed);
  EXPECT_NE(report.result.reason.find("MsgServer.exe启动后已退出"), std::string::npos) << report.result.reason;
  EXPECT_EQ(report.steps.back().state, "exited");
  // Far fewer pauses than the 240 of the limit; the NPC server was never started.
  EXPECT_LT(host.pauses, 40);
  EXPECT_TRUE(ReadStartLines(StartLogOf(zone.npc)).empty());
  // The holder still listens, so the failed start didn't end it.
  EXPECT_TRUE(Listening(zone.msgPort));
}

TEST_F(ZoneStartStopTest, AZoneThatCantBeStartedIsRefusedBeforeAnythingRuns) {
  const PlacedZone zone = PlaceZone("1", "S1", true);
  const std::string good = registry_;
  // Replaces the first occurrence of `from` in the good registry text.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string registry;
    std::string section;
    std::string reason;
  };
  // The cases are an unknown section, a Dir that climbs out, a port with a letter in it, a port
  // above 65535, and a program file that doesn't exist.
  const std::vector<Case> cases = {
      {good, "7", "没有这个区：7"},
      {replaced("Dir=S1", "Dir=.."), "1", kUnsafeDirMessage},
      {replaced("SqlDBPort=" + std::to_string(sqlPort_), "SqlDBPort=33o6"), "1", "该区的SqlDBPort不是有效端口：33o6"},
      {replaced("AccPort=" + std::to_string(zone.accPort), "AccPort=70000"), "1", "该区的AccPort不是有效端口：70000"},
      {replaced("Npcserver.exe", "Gone.exe"), "1", "找不到程序：" + ContainingDirectory(zone.npc) + "Gone.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    WriteFixtureFile(layout_.RegistryPath(), c.registry);
    RecordingHost host;
    const ZoneProcessesReport report = StartZoneWhenReady(layout_, c.section, {60, LoopbackPortProbe()}, host);
    EXPECT_EQ(report.result.outcome, OperationOutcome::Refused);
    EXPECT_EQ(report.result.reason, c.reason);
    // A refusal leaves exactly one tell in the log and nothing else: no question and no progress.
    EXPECT_EQ(host.log, std::vector<std::string>{"tell 启动该区|" + c.reason});
  }
  // Across all the cases, none of the zone's programs was ever started.
  for (const std::string& program : {zone.acc, zone.msg, zone.npc}) {
    EXPECT_TRUE(ReadStartLines(StartLogOf(program)).empty()) << program;
  }
}

TEST_F(ZoneStartStopTest, StoppingAZoneAsksThenEndsOnlyProgramsInItsOwnFolderNpcFirst) {
  const PlacedZone zone1 = PlaceZone("1", "S1", false);
  const PlacedZone zone10 = PlaceZone("10", "S10", false);
  // Same program name as the zone's account server but in another folder; it must survive.
  const std::string outside = scratch_ / "Elsewhere\\AccountServer.exe";
  PlaceStandIn("AccountServer.exe", outside);
  for (const std::string& program : {zone1.acc, zone1.msg, zone1.npc, zone10.acc, zone10.msg, zone10.npc, outside}) {
    ASSERT_TRUE(platform::StartProgram(program, "", ContainingDirectory(program))) << program;
  }
  // Listed in the expected stop order, NPC first, so they line up with the report's steps.
  const std::vector<std::uint32_t> ones = {StartedId(zone1.npc), StartedId(zone1.msg), StartedId(zone1.acc)};
  const std::vector<std::uint32_t> others = {StartedId(zone10.acc), StartedId(zone10.msg), StartedId(zone10.npc),
                                             StartedId(outside)};
  // Closing is asked through each program's window, so the windows must exist before the stop.
  ASSERT_NO_FATAL_FAILURE(WaitForWindows(ones));

  RecordingHost declined;
  // The declining host turns the stop into a refusal after exactly one logged entry, the question.
  const ZoneProcessesReport kept = StopZoneProcesses(layout_, "1", kDefaultZoneStopSeconds, declined);
  EXPECT_EQ(kept.result.outcome, OperationOutcome::Refused);
  ASSERT_EQ(declined.log.size(), 1u);
  const std::string question = declined.log[0];
  const std::size_t npcAt = question.find(zone1.npc), msgAt = question.find(zone1.msg),
                    accAt = question.find(zone1.acc);
  // The question lists the NPC, message and account paths in that order.
  EXPECT_TRUE(npcAt != std::string::npos && npcAt < msgAt && msgAt < accAt && accAt != std::string::npos)
      << question;
  // S1 is a prefix of S10, so this checks that folder matching doesn't pull in zone 10's programs.
  EXPECT_EQ(question.find("S10"), std::string::npos) << question;
  for (std::uint32_t id : ones) EXPECT_TRUE(Alive(id)) << id;

  // The stand-ins close their windows when asked; the pauses take real time meanwhile.
  SleepingHost host;
  host.agree = true;
  const ZoneProcessesReport report = StopZoneProcesses(layout_, "1", kDefaultZoneStopSeconds, host);
  ASSERT_TRUE(report.result.IsDone()) << report.result.reason;
  ASSERT_EQ(report.steps.size(), 3u);
  const std::vector<std::string> programs = {"NpcServer", "MsgServer", "AccServer"};
  const std::vector<std::string> paths = {zone1.npc, zone1.msg, zone1.acc};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(programs[i]);
    EXPECT_EQ(report.steps[i].program, programs[i]);
    EXPECT_EQ(report.steps[i].path, paths[i]);
    // Each step carries the process id started earlier, in NPC, message, account order.
    EXPECT_EQ(report.steps[i].processId, ones[i]);
    EXPECT_EQ(report.steps[i].state, "closed");
    EXPECT_FALSE(Alive(ones[i]));
  }
  // The final box of the page reads one line per program.
  EXPECT_EQ(DescribeZoneSteps(report.steps),
            "NpcServer 已关闭（进程号" + std::to_string(ones[0]) + "）：" + zone1.npc + "\r\nMsgServer 已关闭（进程号" +
                std::to_string(ones[1]) + "）：" + zone1.msg + "\r\nAccServer 已关闭（进程号" +
                std::to_string(ones[2]) + "）：" + zone1.acc);
  EXPECT_EQ(std::count_if(host.lines.begin(), host.lines.end(),
                          [](const std::string& line) { return line.starts_with("已关闭"); }),
            3);
  // Zone 10's programs and the outside program still run, so a name-based check still finds all
  // three program names.
  for (std::uint32_t id : others) EXPECT_TRUE(Alive(id)) << id;
  EXPECT_TRUE(ProcessRunning("AccountServer.exe"));
  EXPECT_TRUE(ProcessRunning("MsgServer.exe"));
  EXPECT_TRUE(ProcessRunning("Npcserver.exe"));

  // Nothing of the zone runs any more: told so, nothing asked.
  RecordingHost again;
  // With nothing of the zone left, the stop returns no steps and only tells, without asking.
  EXPECT_TRUE(StopZoneProcesses(layout_, "1", kDefaultZoneStopSeconds, again).steps.empty());
  ASSERT_EQ(again.log.size(), 1u);
  EXPECT_TRUE(again.log[0].starts_with("tell 停止该区|该区没有正在运行的服务器程序")) << again.log[0];
}

TEST_F(ZoneStartStopTest, AProgramThatIgnoresTheRequestOrAsksAQuestionIsEndedAfterZoneStopSeconds) {
  const PlacedZone zone = PlaceZone("1", "S1", false);
  // The NPC server closes when asked, the message server ignores it, the account server asks "是否退出？".
  WriteFixtureFile(ContainingDirectory(zone.msg) + "standin.ini", "[OnClose]\r\nMsgServer=ignore\r\n");
  WriteFixtureFile(ContainingDirectory(zone.acc) + "standin.ini", "[OnClose]\r\nAccountServer=ask\r\n");
  for (const std::string& program : {zone.npc, zone.msg, zone.acc}) {
    ASSERT_TRUE(platform::StartProgram(program, "", ContainingDirectory(program))) << program;
  }
  const std::vector<std::uint32_t> ids = {StartedId(zone.npc), StartedId(zone.msg), StartedId(zone.acc)};
  ASSERT_NO_FATAL_FAILURE(WaitForWindows(ids));

  SleepingHost host;
  host.agree = true;
  bool questionShown = false;
  // Checked at every pause: whether the account server shows exactly one visible window captioned
  // "AccountServer", its question. Once seen, the flag stays true.
  host.onPause = [&] {
    const std::vector<std::string> captions = VisibleCaptionsOf(ids[2]);
    questionShown = questionShown || std::count(captions.begin(), captions.end(), "AccountServer") == 1;
  };
  const std::uint64_t began = platform::MonotonicMilliseconds();
  // A 3 s stop limit instead of the default.
  const ZoneProcessesReport report = StopZoneProcesses(layout_, "1", 3, host);
  const std::uint64_t took = platform::MonotonicMilliseconds() - began;

  ASSERT_TRUE(report.result.IsDone()) << report.result.reason;
  EXPECT_EQ(DescribeZoneSteps(report.steps),
            "NpcServer 已关闭（进程号" + std::to_string(ids[0]) + "）：" + zone.npc + "\r\nMsgServer 已结束（进程号" +
                std::to_string(ids[1]) + "）：" + zone.msg + "\r\nAccServer 已结束（进程号" +
                std::to_string(ids[2]) + "）：" + zone.acc);
  for (const std::uint32_t id : ids) EXPECT_FALSE(Alive(id)) << id;
  EXPECT_TRUE(questionShown) << "the account server's question stood while the stop waited";
  // The wait is the setting's 3 s, then the two are ended at once.
  EXPECT_GE(took, 3000u);
  EXPECT_LT(took, 6000u);
  // Index of the first line with the given start, or lines.size() when there is none; the last
  // check uses that to prove the line exists.
  const auto lineAt = [&](const std::string& start) {
    return std::find_if(host.lines.begin(), host.lines.end(),
                        [&](const std::string& line) { return line.starts_with(start); }) -
           host.lines.begin();
  };
  EXPECT_LT(lineAt("已关闭Npcserver.exe"), lineAt("等待关闭超过3秒，结束仍在运行的程序")) << ::testing::PrintToString(host.lines);
  EXPECT_LT(lineAt("等待关闭超过3秒"), lineAt("已结束MsgServer.exe"));
  EXPECT_LT(lineAt("已结束MsgServer.exe"), lineAt("已结束AccountServer.exe"));
  EXPECT_LT(lineAt("已结束AccountServer.exe"), static_cast<std::ptrdiff_t>(host.lines.size()));
}

TEST_F(ZoneStartStopTest, AWatchedZoneRestartsAProgramKilledFromOutsideThenGivesUpAfterItsLimit) {
  // Records the console's actions so the final list can be compared.
  const testing::ActionRecordFixture record(scratch_ / "console", "console");
  testing::RecordingHttpService notifications;
  // Notifications go as JSON to a local recording service.
  ConfigureNotifications(notifications.Url("/hook?token=t"), NotifyFormat::Json);
  const PlacedZone zone1 = PlaceZone("1", "S1", true);
  const PlacedZone zone10 = PlaceZone("10", "S10", true);
  const std::string mySql = PlaceMySql();
  ASSERT_TRUE(platform::StartProgram(mySql, "", ContainingDirectory(mySql)));
  // Both zones are started with MySQL already running, each with a host of its own.
  for (const char* section : {"1", "10"}) {
    SleepingHost host;
    ASSERT_TRUE(StartZoneWhenReady(layout_, section, {60, LoopbackPortProbe()}, host).result.IsDone()) << host.told;
  }
  const std::vector<std::uint32_t> zone10Ids = {StartedId(zone10.acc), StartedId(zone10.msg), StartedId(zone10.npc)};
  // Zone 1's NPC server is left out because it gets killed and restarted below.
  const std::vector<std::uint32_t> zone1Ids = {StartedId(zone1.acc), StartedId(zone1.msg)};

  // The test expects {2, 30} to allow two restarts within 30 minutes; the third loss gives the
  // zone up.
  ZoneWatch watch({2, 30}, {60, LoopbackPortProbe()}, kDefaultZoneStopSeconds);
  // Only zone 1 is watched; zone 10 is shown but never acted on.
  watch.SetWatched("1", true);
  std::vector<std::string> shown;
  std::vector<ZoneWatchReport> reports;
  const auto show = [&](const ZoneRunStates& states) {
    shown.clear();
    for (const auto& [section, state] : states) shown.push_back(section + " " + ZoneRunStateText(state));
  };
  // The front end's side of one look: the states, then each restart or giving up with the
  // process turn held and a host of the zone's own, and the states again.
  OperationGate processGate;
  SleepingHost zoneHost;
  const auto look = [&] {
    const std::optional<ZoneWatchLook> seen = watch.Look(layout_);
    ASSERT_TRUE(seen);
    show(seen->states);
    for (const ZoneWatchStep& step : seen->steps) {
      // Nothing else holds the gate, so taking the turn must succeed for each step.
      const std::optional<OperationGate::Turn> turn = processGate.TryTake();
      ASSERT_TRUE(turn);
      const std::optional<ZoneWatchReport> report = watch.Act(layout_, step, *turn, zoneHost);
      // The states are shown again after each act, as the front end would.
      show(watch.States(*seen));
      if (report) reports.push_back(*report);
    }
  };
  look();
  EXPECT_EQ(shown, (std::vector<std::string>{"1 运行中", "10 运行中"}));

  const auto killNpcServer = [&](std::size_t startsSoFar) {
    // The id of the NPC server currently running is taken from its latest start line; the
    // startsSoFar-th start must have been logged first.
    const auto lines = WaitForStartLines(StartLogOf(zone1.npc), startsSoFar);
    ASSERT_EQ(lines.size(), startsSoFar);
    const std::uint32_t id = lines.back().processId;
    ASSERT_TRUE(platform::TerminateProcessById(id, 1));
    // Polls up to 100 times at 50 ms for the process to be gone.
    for (int wait = 0; wait < 100 && Alive(id); ++wait) Sleep(50);
    ASSERT_FALSE(Alive(id));
  };
  for (int kill = 1; kill <= 2; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    killNpcServer(kill);
    // Cleared so that the first line is this restart's own.
    zoneHost.lines.clear();
    look();
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(kill));
    const ZoneWatchReport& restart = reports.back();
    EXPECT_EQ(restart.action, WatchAction::Restart);
    // The count in the window goes 1, then 2.
    EXPECT_EQ(restart.restartsInWindow, kill);
    EXPECT_EQ(restart.missing, std::vector<std::string>{"Npcserver.exe"});
    EXPECT_TRUE(restart.outcome.result.IsDone()) << restart.text;
    // Exactly one more NPC start per restart.
    EXPECT_EQ(WaitForStartLines(StartLogOf(zone1.npc), kill + 1).size(), static_cast<std::size_t>(kill + 1));
    EXPECT_EQ(shown, (std::vector<std::string>{"1 运行中", "10 运行中"}));
    ASSERT_FALSE(zoneHost.lines.empty()) << "the restart's lines go to the zone's host";
    EXPECT_EQ(zoneHost.lines[0], "1区的Npcserver.exe已退出，正在重启（30分钟内第" + std::to_string(kill) + "次）");
  }
  // Only the lost program was started again.
  EXPECT_EQ(ReadStartLines(StartLogOf(zone1.acc)).size(), 1u);
  EXPECT_EQ(ReadStartLines(StartLogOf(zone1.msg)).size(), 1u);

  // The third loss within the window: the zone is stopped, the other zone runs on.
  killNpcServer(3);
  look();
  ASSERT_EQ(reports.size(), 3u);
  const ZoneWatchReport& givenUp = reports.back();
  EXPECT_EQ(givenUp.action, WatchAction::GiveUp);
  EXPECT_NE(givenUp.text.find("30分钟内已自动重启2次，监控不再重启，已停止该区"), std::string::npos) << givenUp.text;
  EXPECT_EQ(shown, (std::vector<std::string>{"1 已放弃", "10 运行中"}));
  // Zone 1's account and message servers end as the zone is stopped, which can take a moment, so
  // each is polled.
  for (std::uint32_t id : zone1Ids) {
    for (int wait = 0; wait < 100 && Alive(id); ++wait) Sleep(50);
    EXPECT_FALSE(Alive(id)) << id;
  }
  for (std::uint32_t id : zone10Ids) EXPECT_TRUE(Alive(id)) << id;

  // Another look acts no further on the given-up zone.
  look();
  EXPECT_EQ(reports.size(), 3u) << "a zone given up is left stopped";
  EXPECT_EQ(shown, (std::vector<std::string>{"1 已放弃", "10 运行中"}));
  EXPECT_EQ(ReadStartLines(StartLogOf(zone1.npc)).size(), 3u);
  // Each action once: the restarts' zone starts and the giving up's stop leave no line
  // of their own.
  EXPECT_EQ(record.Actions(), (std::vector<std::string>{"1 start done", "10 start done", "1 restart done",
                                                        "1 restart done", "1 give-up done"}));
  // The restarts that worked are nobody's business; the giving up is sent once.
  ASSERT_TRUE(FlushNotifications(std::chrono::seconds(20)));
  ConfigureNotifications("", NotifyFormat::Json);
  // Waits for two requests so that only one arriving proves the restarts sent nothing.
  const std::vector<testing::ReceivedRequest> sent = notifications.WaitFor(2, 1000);
  ASSERT_EQ(sent.size(), 1u);
  const std::string& body = sent[0].body;
  EXPECT_NE(body.find(R"("event":"give-up","zone":"1")"), std::string::npos) << body;
}

}  // namespace
}  // namespace velkarn
