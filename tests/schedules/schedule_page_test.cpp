// The page "计划任务" and the console's runner of the schedules, on the in-memory window
// system over a scratch program folder: what the operator sees in the list, the editor and
// the boxes, what the settings file holds afterwards, a run asked for now over stand-in
// zones, and the runner yielding the schedules to the zone service.

#include "gui/schedule_page.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "gui/schedule_runner_panel.h"
#include "gui/service_page.h"
#include "platform/named_lock.h"
#include "platform/processes.h"
#include "process/process_names.h"
#include "process/zone_watch.h"
#include "schedules/schedule_book.h"
#include "standins/loopback_client.h"
#include "support/standin_programs.h"
#include "util/file_utils.h"
#include "zoneconfig/msg_port_patch.h"
#include "zones/zone_list_fixture.h"

namespace velkarn {
namespace {

using platform::MessageAnswer;
using platform::MessageForm;
using platform::headless::HeadlessWindow;
using platform::headless::ShownMessage;

// Monday, 2 March 2026, 10:15: the tests' clock.
constexpr char kNow[] = "2026-03-02 10:15";

// value_or hands back a default ScheduleMinute when the text doesn't parse, so a mistyped literal
// shows up as a failed comparison instead of a thrown bad_optional_access.
ScheduleMinute At(const char* text) { return ParseScheduleMinute(text).value_or(ScheduleMinute{}); }

// Builds one SchedulePage over the fixture's in-memory windows and scratch folder, with the shared
// gate and two lambdas. Tests move time only by storing into now_, which the page reads through
// its clock lambda.
class SchedulePageTest : public ::testing::Test {
 protected:
  // page_ is declared after f_, gate_ and now_, so they are already constructed when they are
  // handed to it here. Moving page_ above them would pass it objects that don't exist yet.
  SchedulePageTest()
      : page_({f_.windows, f_.mainWindow.Window(), f_.mainWindow.SchedulesPage(), f_.scratch.Path(), gate_,
               [this] { return RunLinks(); }, [this] { return now_.load(); }}) {}

  // Ends every program a test may have started, by name, so processes from one test don't carry
  // over into the next.
  ~SchedulePageTest() override {
    for (const char* program : {"AccountServer.exe", "MsgServer.exe", "Npcserver.exe", "mysqld-nt.exe"}) {
      // Each call ends one process with that name. The loop repeats until none is left, because
      // several copies can be running.
      while (TerminateOneByName(program)) {
      }
    }
  }

  // The layout comes from the console settings, and readiness uses the seconds parsed from "1"
  // with a loopback port probe. A fresh value is built each time the page or runner asks.
  ScheduleRunLinks RunLinks() {
    return {f_.console.settings.Layout(), ZoneReadiness{ZoneReadySecondsFrom("1"), LoopbackPortProbe()}, nullptr};
  }

  std::string SettingsPath() const { return f_.scratch / "VelkarnSettings.ini"; }
  // Replaces the whole settings file with a [Schedules] section of just these lines. It then
  // refreshes, so the page rereads the file before the test looks at the list.
  void WriteSchedules(const std::string& lines) {
    testing::WriteFixtureFile(SettingsPath(), "[Schedules]\r\n" + lines);
    page_.Refresh();
  }
  std::string Settings() const { return testing::ReadFixtureFile(SettingsPath()); }

  // Collects columns 0 through kText inclusive, so every row the tests compare has the same fixed
  // width.
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> cells;
    for (int column = 0; column <= SchedulePage::kText; ++column) cells.push_back(page_.list.Cell(row, column));
    return cells;
  }

  // The editor, driven by `fill` once it shows; the button "保存" is clicked after.
  // Gives whether the editor was still open after the click.
  bool Edit(platform::Button& button, const std::function<void(HeadlessWindow&)>& fill) {
    // The handler must be registered before the click, because the modal editor opens inside
    // button.Click(). stayedOpen is read right after 保存, so true means the editor refused the
    // input.
    bool stayedOpen = false;
    f_.windows.DriveNextModal([&](HeadlessWindow& editor) {
      fill(editor);
      editor.Find<platform::Button>("按钮_保存")->Click();
      stayedOpen = editor.IsOpen();
    });
    button.Click();
    return stayedOpen;
  }

  // Lets the window thread run the workers' posted work until `done` holds (at most 60 s).
  bool PumpUntil(const std::function<bool()>& done) {
    // Polls every 50 ms, up to 1200 tries. Each try first runs the work that the worker threads
    // posted to the window thread, so results they post become visible to done().
    for (int waited = 0; waited < 60000; waited += 50) {
      f_.windows.RunPostedWork();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last check after the loop, so a condition met during the final sleep still counts.
    return done();
  }

  testing::ZoneListFixture f_{"schedule-page"};
  OperationGate gate_;
  // Atomic because the page's clock lambda, and later the runner's, may read it off the test
  // thread while the test writes it.
  std::atomic<ScheduleMinute> now_{At(kNow)};
  SchedulePage page_;
};

// Looks up a control by type and name, recording a failure that names the control when the lookup
// finds nothing.
template <typename T>
T& Control(HeadlessWindow& window, const char* name) {
  T* control = window.Find<T>(name);
  EXPECT_NE(control, nullptr) << name;
  return *control;
}

// Each case adds a schedule through the editor and checks the line written and the listed row.
// With the clock at Monday 10:15, daily 04:00 is next due 03-03. For weekly Mon/Thu 05:30,
// Monday's slot has passed, so it is due Thursday 03-05. Every 6h from 00:00 gives 00, 06, 12, 18,
// so 12:00 is next today.
TEST_F(SchedulePageTest, ASchedulesAddedInTheEditorAreWrittenAsLinesAndListedWithTheirNextRun) {
  struct Case {
    const char* what;
    std::function<void(HeadlessWindow&)> fill;
    std::string line;
    std::vector<std::string> row;
  };
  const std::vector<Case> cases = {
      {"a daily restart of two zones",
       [](HeadlessWindow& w) {
         Control<platform::TextBox>(w, "编辑框_时间").TypeText("04:00");
         Control<platform::TextBox>(w, "编辑框_区").TypeText("1, 3");
       },
       "1=restart daily 04:00 zones=1,3",
       {"1", "重启区服", "每天 04:00", "1,3", "", "2026-03-03 04:00", "", "", ""}},
      {"a maintenance on Mondays and Thursdays",
       [](HeadlessWindow& w) {
         Control<platform::RadioButton>(w, "维护（备份数据库）").Click();
         Control<platform::RadioButton>(w, "每周").Click();
         Control<platform::CheckBox>(w, "星期一").Click();
         Control<platform::CheckBox>(w, "星期四").Click();
         Control<platform::TextBox>(w, "编辑框_时间").TypeText("5:30");
         Control<platform::TextBox>(w, "编辑框_保留备份").TypeText("5");
       },
       "2=maintenance weekly mon,thu 05:30 keep=5",
       {"2", "维护（备份数据库）", "每周一、四 05:30", "全部运行中的区", "5", "2026-03-05 05:30", "", "", ""}},
      {"a restart of every running zone every six hours",
       [](HeadlessWindow& w) {
         Control<platform::RadioButton>(w, "每隔N小时").Click();
         Control<platform::TextBox>(w, "编辑框_间隔小时").TypeText("6");
         Control<platform::TextBox>(w, "编辑框_时间").TypeText("00:00");
       },
       "3=restart every 6h 00:00",
       {"3", "重启区服", "每6小时（从00:00起）", "全部运行中的区", "", "2026-03-02 12:00", "", "", ""}},
  };
  // Ids are handed out 1, 2, 3 in the order of adding, and each case adds exactly one row.
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // False means the editor closed after 保存, that is, it accepted the schedule.
    EXPECT_FALSE(Edit(page_.add, c.fill));
    // The CRLF is appended so the match is a whole line, not a prefix of a longer line.
    EXPECT_NE(Settings().find(c.line + "\r\n"), std::string::npos) << Settings();
    ASSERT_EQ(page_.list.RowCount(), row + 1);
    EXPECT_EQ(Row(row), c.row);
    ++row;
  }
  // No box was shown for any of the three, so none was refused.
  EXPECT_TRUE(f_.windows.Messages().empty());
  // The new schedules' runs count from the minute they were made.
  EXPECT_EQ(ScheduleBook(f_.scratch.Path()).State(2).handled, At(kNow));
  // The minute's refresh moves the next runs on.
  now_ = At("2026-03-02 12:00");
  f_.windows.AdvanceTime(60 * 1000);
  EXPECT_EQ(page_.list.Cell(2, SchedulePage::kNextRun), "2026-03-02 18:00");
}

// A refusal shows one error box titled 计划任务 and keeps the editor open. It leaves the settings file
// byte-for-byte unchanged and the list at its single row.
TEST_F(SchedulePageTest, TheEditorRefusesWhatTheLineCantSayAndNamesWhy) {
  struct Case {
    const char* what;
    std::function<void(HeadlessWindow&)> fill;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"an hour past 23", [](HeadlessWindow& w) { Control<platform::TextBox>(w, "编辑框_时间").TypeText("25:00"); },
       "执行时间须为HH:mm，如 04:00"},
      {"no time", [](HeadlessWindow& w) { Control<platform::TextBox>(w, "编辑框_时间").TypeText(""); },
       "执行时间须为HH:mm，如 04:00"},
      {"a week without days", [](HeadlessWindow& w) { Control<platform::RadioButton>(w, "每周").Click(); },
       "每周执行需写明星期几，如 weekly mon,thu 05:30"},
      {"every 0 hours",
       [](HeadlessWindow& w) {
         Control<platform::RadioButton>(w, "每隔N小时").Click();
         Control<platform::TextBox>(w, "编辑框_间隔小时").TypeText("0");
       },
       "间隔小时数须为1到24，如 every 6h 00:00"},
      {"no backups kept",
       [](HeadlessWindow& w) {
         Control<platform::RadioButton>(w, "维护（备份数据库）").Click();
         Control<platform::TextBox>(w, "编辑框_保留备份").TypeText("0");
       },
       "保留的备份数须为正整数"},
  };
  // This is exactly what WriteSchedules writes, so comparing the whole file proves a refusal wrote
  // nothing.
  const std::string settings = "[Schedules]\r\n1=restart daily 04:00\r\n";
  WriteSchedules("1=restart daily 04:00\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count is taken before each case, so each case must add exactly one message.
    const std::size_t shown = f_.windows.Messages().size();
    EXPECT_TRUE(Edit(page_.add, c.fill)) << "the editor closed on a refusal";
    ASSERT_EQ(f_.windows.Messages().size(), shown + 1);
    EXPECT_EQ(f_.windows.Messages().back(), (ShownMessage{c.problem, "计划任务", MessageForm::Error}));
    EXPECT_EQ(Settings(), settings) << "a refused schedule was written";
    EXPECT_EQ(page_.list.RowCount(), 1);
  }
}

// The first look is the editor's default restart, daily: only the zones box is enabled. Weekly
// enables the weekdays. Maintenance every N hours enables the interval and kept-backups boxes and
// disables zones, which apply to restarts only.
TEST_F(SchedulePageTest, TheEditorEnablesOnlyTheBoxesThatApply) {
  std::vector<std::vector<bool>> seen;
  const auto look = [&](HeadlessWindow& w) {
    seen.push_back({Control<platform::CheckBox>(w, "星期三").Enabled(),
                    Control<platform::TextBox>(w, "编辑框_间隔小时").Enabled(),
                    Control<platform::TextBox>(w, "编辑框_区").Enabled(),
                    Control<platform::TextBox>(w, "编辑框_保留备份").Enabled()});
  };
  // All three looks happen inside one modal session that never saves, so no schedule is written.
  f_.windows.DriveNextModal([&](HeadlessWindow& w) {
    look(w);
    Control<platform::RadioButton>(w, "每周").Click();
    look(w);
    Control<platform::RadioButton>(w, "维护（备份数据库）").Click();
    Control<platform::RadioButton>(w, "每隔N小时").Click();
    look(w);
  });
  page_.add.Click();
  EXPECT_EQ(seen, (std::vector<std::vector<bool>>{
                      {false, false, true, false}, {true, false, true, false}, {false, true, false, true}}));
}

// The editor opens filled from the chosen line, and its caption carries the id. Saving rewrites
// that line in place, keeping zones=2 and the order of lines. Weekly Wednesday 03:15 from Monday
// 03-02 is due 03-04.
TEST_F(SchedulePageTest, AScheduleIsChangedInTheEditorAndRemovedOnceTheOperatorAgrees) {
  WriteSchedules("1=restart daily 04:00 zones=2\r\n2=maintenance daily 05:00 keep=7\r\n");
  ASSERT_EQ(page_.list.RowCount(), 2);
  page_.list.ClickRow(0);
  std::string caption, shownTime, shownZones;
  EXPECT_FALSE(Edit(page_.change, [&](HeadlessWindow& w) {
    caption = w.Caption();
    shownTime = Control<platform::TextBox>(w, "编辑框_时间").Text();
    shownZones = Control<platform::TextBox>(w, "编辑框_区").Text();
    Control<platform::RadioButton>(w, "每周").Click();
    Control<platform::CheckBox>(w, "星期三").Click();
    Control<platform::TextBox>(w, "编辑框_时间").TypeText("03:15");
  }));
  EXPECT_EQ(caption, "修改计划任务1");
  EXPECT_EQ(shownTime, "04:00");
  EXPECT_EQ(shownZones, "2");
  EXPECT_EQ(Settings(), "[Schedules]\r\n1=restart weekly wed 03:15 zones=2\r\n2=maintenance daily 05:00 keep=7\r\n");
  EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "重启区服", "每周三 03:15", "2", "", "2026-03-04 03:15", "", "", ""}));
  EXPECT_EQ(page_.list.SelectedRow(), 0) << "the changed row is still the chosen one";

  // Removing asks first; No keeps the schedule.
  page_.list.ClickRow(1);
  // With no answer queued, the question is answered No and both rows remain.
  page_.remove.Click();
  EXPECT_EQ(f_.windows.Messages().back(), (ShownMessage{"删除计划任务2？", "计划任务", MessageForm::YesNo}));
  EXPECT_EQ(page_.list.RowCount(), 2);
  // The answer is queued before the click that asks the question.
  f_.windows.AnswerNextMessage(MessageAnswer::Yes);
  page_.remove.Click();
  EXPECT_EQ(Settings(), "[Schedules]\r\n1=restart weekly wed 03:15 zones=2\r\n");
  ASSERT_EQ(page_.list.RowCount(), 1);
  EXPECT_EQ(page_.list.Cell(0, SchedulePage::kId), "1");
}

// A line whose key isn't a positive id, or whose kind is unknown, is still listed: kind 无法使用, the
// raw text in the schedule column and the problem in the last column. Such a row can be changed or
// removed but not run.
TEST_F(SchedulePageTest, ALineThatCantBeUsedIsListedWithItsProblemAndCanBeChangedButNotRun) {
  WriteSchedules("1=restart daily 04:00\r\nabc=restart daily 05:00\r\n3=reboot daily 06:00\r\n");
  ASSERT_EQ(page_.list.RowCount(), 3);
  EXPECT_EQ(Row(1), (std::vector<std::string>{"abc", "无法使用", "restart daily 05:00", "", "", "", "", "",
                                              "计划编号须为正整数"}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"3", "无法使用", "reboot daily 06:00", "", "", "", "", "",
                                              "未知的计划类型（应为restart或maintenance）"}));
  page_.list.ClickRow(2);
  EXPECT_EQ(page_.notes.Text(), "计划任务3无法使用：未知的计划类型（应为restart或maintenance）\r\n可以修改或删除该行。");
  EXPECT_TRUE(page_.change.Enabled());
  EXPECT_TRUE(page_.remove.Enabled());
  EXPECT_FALSE(page_.runNow.Enabled());
  page_.list.ClickRow(0);
  EXPECT_TRUE(page_.runNow.Enabled());

  // Changed, a line keeps its key when the key is an id, and gives way to a new one when not.
  page_.list.ClickRow(2);
  // Line "3" has an id as its key, so the changed line keeps key 3.
  EXPECT_FALSE(Edit(page_.change, [](HeadlessWindow& w) {
    Control<platform::TextBox>(w, "编辑框_时间").TypeText("06:00");
  }));
  page_.list.ClickRow(1);
  EXPECT_FALSE(Edit(page_.change, [](HeadlessWindow& w) {
    Control<platform::TextBox>(w, "编辑框_时间").TypeText("05:00");
  }));
  EXPECT_EQ(Settings(),
            "[Schedules]\r\n1=restart daily 04:00\r\n3=restart daily 06:00\r\n4=restart daily 05:00\r\n");
  ASSERT_EQ(page_.list.RowCount(), 3);
  EXPECT_EQ(page_.list.Cell(1, SchedulePage::kKind), "重启区服");
  EXPECT_TRUE(f_.windows.Messages().empty());
}

// Places zone 1's three programs and MySQL under the scratch folder and starts them all. It then
// runs the restart schedule now: first declined, then accepted. Finally it checks the row and
// summary and waits for each zone program to log a second start.
TEST_F(SchedulePageTest, RunningARestartNowAsksFirstShowsItRunningAndEndsWithItsSummary) {
  // Zone 1 of stand-ins and the MySQL it waits for, all running.
  const std::string folder = f_.Root("GameServer\\1区");
  const std::string acc = folder + "\\ACCServer\\AccountServer.exe";
  const std::string msg = folder + "\\Gameserver\\MsgServer.exe";
  const std::string npc = folder + "\\Gameserver\\Npcserver.exe";
  const std::string mySql = f_.console.settings.mySqlDir + "\\bin\\mysqld-nt.exe";
  testing::PlaceStandIn("AccountServer.exe", acc);
  testing::PlaceStandIn("Npcserver.exe", npc);
  testing::PlaceStandIn("mysqld-nt.exe", mySql);
  // MsgServer is written from the built program's bytes with its port patched to a free loopback
  // port. Anything other than Patched stops the test.
  std::string msgBytes = testing::ReadFixtureFile(testing::BuiltStandIn("MsgServer.exe"));
  ASSERT_EQ(PatchMsgPortBytes(msgBytes, std::to_string(testing::FreeLoopbackPort())), MsgPortPatch::Patched);
  testing::WriteFixtureFile(msg, msgBytes);
  // The same two ports go into my.ini, the account server's config.ini and zone 1's registry
  // entry, so all three agree.
  const int sqlPort = testing::FreeLoopbackPort();
  const int accPort = testing::FreeLoopbackPort();
  testing::WriteFixtureFile(f_.console.settings.mySqlDir + "\\my.ini", "[mysqld]\r\nport=" + std::to_string(sqlPort) + "\r\n");
  testing::WriteFixtureFile(folder + "\\ACCServer\\config.ini",
                            "[System]\r\nLOGINLISTENPORT=" + std::to_string(accPort) + "\r\n");
  f_.WriteRegistry("[1]\r\nDir=1区\r\nAccPort=" + std::to_string(accPort) + "\r\nSqlDBPort=" + std::to_string(sqlPort) +
                   "\r\nAccServer=" + acc + "\r\nMsgServer=" + msg + "\r\nNpcServer=" + npc + "\r\n");
  // Starts MySQL first and then the zone programs, each from its own folder. Each waits for its
  // first start line before the next begins.
  for (const std::string& program : {mySql, acc, msg, npc}) {
    ASSERT_TRUE(platform::StartProgram(program, "", ContainingDirectory(program)));
    testing::WaitForStartLines(testing::StartLogOf(program), 1);
  }
  WriteSchedules("1=restart daily 04:00 zones=1\r\n");
  page_.list.ClickRow(0);

  // No: nothing runs.
  page_.runNow.Click();
  ASSERT_EQ(f_.windows.Messages().size(), 1u);
  EXPECT_EQ(f_.windows.Messages()[0],
            (ShownMessage{"立即执行计划任务1（重启区服）？\r\n将依次停止并重新启动1区。\r\n执行期间区内玩家将掉线。",
                          "计划任务", MessageForm::YesNo}));
  EXPECT_EQ(page_.list.Cell(0, SchedulePage::kOutcome), "");

  f_.windows.AnswerNextMessage(MessageAnswer::Yes);
  page_.runNow.Click();
  // The click returns while the run is still under way on a worker. The row already reads 执行中 and
  // runNow is disabled until the run ends.
  EXPECT_TRUE(page_.list.Cell(0, SchedulePage::kOutcome).starts_with("执行中"));
  EXPECT_FALSE(page_.runNow.Enabled()) << "a second run of the page while one runs";
  std::vector<std::string> seenStates;
  // Records each distinct outcome text seen while pumping. Done at three messages: the declined
  // question, the accepted one, and the summary.
  ASSERT_TRUE(PumpUntil([&] {
    const std::string state = page_.list.Cell(0, SchedulePage::kOutcome);
    if (seenStates.empty() || seenStates.back() != state) seenStates.push_back(state);
    return f_.windows.Messages().size() == 3;
  }));
  const std::string summary = "计划任务1（重启区服）\r\n完成：1区已重启";
  EXPECT_EQ(f_.windows.Messages()[2], (ShownMessage{summary, "计划任务", MessageForm::Information}));
  EXPECT_TRUE(std::any_of(seenStates.begin(), seenStates.end(),
                          [](const std::string& state) { return state.starts_with("执行中："); }))
      << "no line of the run showed in its row";
  // The last run shows kNow because the clock never moved. The text column joins the summary's
  // lines with "；", and the next run stays 03-03 04:00, since a run now leaves due runs alone.
  EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "重启区服", "每天 04:00", "1", "", "2026-03-03 04:00", kNow, "完成",
                                              "计划任务1（重启区服）；完成：1区已重启"}));
  EXPECT_TRUE(page_.runNow.Enabled());
  // A second start line per zone program proves each was restarted. MySQL isn't checked.
  for (const std::string& program : {acc, msg, npc}) testing::WaitForStartLines(testing::StartLogOf(program), 2);
}

// Each kind's question spells out what would be stopped, backed up and restarted. Every question
// here is answered No, so the outcome cells stay empty and runNow stays enabled.
TEST_F(SchedulePageTest, TheQuestionBeforeARunNowSaysWhatTheRunWillDoAndNoRunsNothing) {
  WriteSchedules("1=restart daily 04:00 zones=1,3\r\n2=restart daily 04:00\r\n3=maintenance daily 05:00 keep=5\r\n");
  const std::vector<std::string> questions = {
      "立即执行计划任务1（重启区服）？\r\n将依次停止并重新启动1,3区。\r\n执行期间区内玩家将掉线。",
      "立即执行计划任务2（重启区服）？\r\n将依次停止并重新启动全部运行中的区。\r\n执行期间区内玩家将掉线。",
      "立即执行计划任务3（维护（备份数据库））？\r\n将停止全部运行中的区和MySQL，备份各区的数据库（每个数据库保留本计划"
      "最近5份备份），然后重新启动MySQL和原来运行的区。\r\n执行期间区内玩家将掉线。",
  };
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    page_.list.ClickRow(row);
    page_.runNow.Click();
    // Messages accumulate, so after row n there are n+1.
    ASSERT_EQ(f_.windows.Messages().size(), static_cast<std::size_t>(row + 1));
    EXPECT_EQ(f_.windows.Messages().back(),
              (ShownMessage{questions[static_cast<std::size_t>(row)], "计划任务", MessageForm::YesNo}));
    EXPECT_EQ(page_.list.Cell(row, SchedulePage::kOutcome), "");
    EXPECT_TRUE(page_.runNow.Enabled());
  }
  // State(3) has no last run, so declining ran nothing.
  EXPECT_EQ(ScheduleBook(f_.scratch.Path()).State(3).lastRun, "") << "a run the operator declined ran";
}

TEST_F(SchedulePageTest, RunningNowWhileAnotherProcessOperationRunsIsRefused) {
  WriteSchedules("1=restart daily 04:00 zones=1\r\n");
  page_.list.ClickRow(0);
  // The test holds the gate's turn for its whole length, so the page's run can't get one.
  const auto held = gate_.TryTake();
  ASSERT_TRUE(held);
  f_.windows.AnswerNextMessage(MessageAnswer::Yes);
  page_.runNow.Click();
  // The refusal arrives through posted work after the question, so the test pumps until both boxes
  // are there.
  ASSERT_TRUE(PumpUntil([&] { return f_.windows.Messages().size() == 2; }));
  EXPECT_EQ(f_.windows.Messages()[1], (ShownMessage{kProcessOperationRunningText, "计划任务", MessageForm::Error}));
  EXPECT_EQ(page_.list.Cell(0, SchedulePage::kOutcome), "");
}

TEST_F(SchedulePageTest, TheRunnerRunsDueSchedulesOnlyWhileTheServiceDoesnt) {
  // Due at 10:16; zone 9 doesn't exist, so the run isn't done and says so in a box.
  Schedule schedule = ParseScheduleLine("1", "restart daily 10:16 zones=9").schedule.value();
  // Added with kNow as its start, so runs count from 10:15 and the 10:16 run is still ahead.
  ASSERT_TRUE(ScheduleBook(f_.scratch.Path()).Add(schedule, At(kNow)).IsDone());
  page_.Refresh();
  ScheduleRunnerPanel runner({f_.windows, f_.mainWindow.Window(), page_, gate_, f_.scratch.Path(),
                              [this] { return RunLinks(); }, [this] { return now_.load(); }});
  // Begin returns before the lock is taken, hence the pump until it is held.
  runner.Begin();
  const auto lockHeld = [] { return platform::NamedLockHeld(kScheduleLockName); };
  ASSERT_TRUE(PumpUntil(lockHeld)) << "the runner didn't take the schedules' lock";
  // A second take must fail while the runner holds the lock.
  EXPECT_FALSE(platform::TakeNamedLock(kScheduleLockName)) << "a second holder got the lock";

  // The service runs: the runner lets the lock go and runs nothing, even when due.
  auto serviceLock = platform::TakeNamedLock(kZoneWatchLockName);
  ASSERT_TRUE(serviceLock);
  ASSERT_TRUE(PumpUntil([&] { return !lockHeld(); })) << "the runner kept the lock while the service ran";
  now_ = At("2026-03-02 10:16");
  // Two zone-watch intervals pass with the clock at the due minute, then posted work runs once.
  // Nothing may run, and no box may appear.
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kZoneWatchIntervalMs));
  f_.windows.RunPostedWork();
  EXPECT_FALSE(lockHeld());
  EXPECT_TRUE(f_.windows.Messages().empty());
  // An empty outcome means the due run was never started.
  EXPECT_EQ(ScheduleBook(f_.scratch.Path()).State(1).outcome, "");

  // The service stopped: the runner takes the lock again and runs the due schedule.
  serviceLock.reset();
  ASSERT_TRUE(PumpUntil([&] { return !f_.windows.Messages().empty(); }));
  EXPECT_TRUE(lockHeld());
  EXPECT_EQ(f_.windows.Messages()[0],
            (ShownMessage{"计划任务1（重启区服）\r\n未完成：没有这个区：9", "计划任务", MessageForm::Error}));
  EXPECT_EQ(page_.list.Cell(0, SchedulePage::kLastRun), "2026-03-02 10:16");
  EXPECT_EQ(page_.list.Cell(0, SchedulePage::kOutcome), "失败");
  // After the failed run the next one moves a day on, to 03-03 10:16.
  EXPECT_EQ(page_.list.Cell(0, SchedulePage::kNextRun), "2026-03-03 10:16");
  // One more pump at the same minute must not run the schedule again.
  f_.windows.RunPostedWork();
  EXPECT_EQ(f_.windows.Messages().size(), 1u) << "the run ran twice";
}

}  // namespace
}  // namespace velkarn
