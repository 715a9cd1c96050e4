// The gentle stop's waiting and report, on scripted processes in the host's virtual time:
// programs that close at once, close after a while, ignore the request or answer it with
// a question, and programs without a window or that can't be ended.

#include "process/graceful_stop.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkarn {
namespace {

// A clock that only the host's pauses move; every line is noted with the time it came.
class VirtualClockHost final : public OperationHost {
 public:
  // Every question is answered no and notices are dropped. Only Pause moves `now`, so waits cost
  // no real time.
  bool Ask(const Question&) override { return false; }
  void Tell(const Notice&) override {}
  void AppendProgressLine(std::string_view line) override {
    // Each line carries the virtual time it was written, as in "@2000 ...".
    lines.push_back("@" + std::to_string(now) + " " + std::string(line));
  }
  void SetProgress(int, int) override {}
  void Pause(int milliseconds) override { now += milliseconds; }

  long long now = 0;
  std::vector<std::string> lines;
};

// How a scripted program answers the request to close.
enum class Answer { ClosesAt0, ClosesAfter2s, Ignores, AsksQuestion, NoWindow, CantBeEnded };

// Processes that follow their scripts against the host's clock.
class ScriptedProcesses final : public ClosableProcesses {
 public:
  explicit ScriptedProcesses(const VirtualClockHost& clock) : clock_(clock) {}

  // A NoWindow program has no top-level window to ask; every other answer starts with one.
  void Add(std::uint32_t id, Answer answer) { processes_[id] = {answer, answer == Answer::NoWindow ? 0 : 1}; }

  // Returns the windows counted before this request, so NoWindow gives 0. A question is counted
  // afterwards, so it adds only to later requests.
  int AskToClose(std::uint32_t id) override {
    Process& process = processes_.at(id);
    ++process.requests;
    process.askedAt = clock_.now;
    const int asked = process.windows;
    // The question is one more top-level window; the program goes on running under it.
    if (process.answer == Answer::AsksQuestion) ++process.windows;
    return asked;
  }
  // Ended wins. Before any request the program runs. After one, ClosesAt0 has stopped,
  // ClosesAfter2s runs until 2000 ms past the request (asked at 0: running at 1999, stopped at
  // 2000), and the rest keep running.
  bool Running(std::uint32_t id) override {
    const Process& process = processes_.at(id);
    if (process.endedAt) return false;
    if (!process.askedAt) return true;
    if (process.answer == Answer::ClosesAt0) return false;
    if (process.answer == Answer::ClosesAfter2s) return clock_.now < *process.askedAt + 2000;
    return true;
  }
  bool End(std::uint32_t id) override {
    Process& process = processes_.at(id);
    // A program that already stopped, or one that is CantBeEnded, is not ended: End returns false
    // and `endedAt` stays empty.
    if (process.answer == Answer::CantBeEnded || !Running(id)) return false;
    process.endedAt = clock_.now;
    return true;
  }

  int Requests(std::uint32_t id) const { return processes_.at(id).requests; }
  int Windows(std::uint32_t id) const { return processes_.at(id).windows; }
  std::optional<long long> EndedAt(std::uint32_t id) const { return processes_.at(id).endedAt; }

 private:
  // `askedAt` and `endedAt` stay empty until a request or an end.
  struct Process {
    Answer answer = Answer::ClosesAt0;
    int windows = 1;
    int requests = 0;
    std::optional<long long> askedAt;
    std::optional<long long> endedAt;
  };
  const VirtualClockHost& clock_;
  std::map<std::uint32_t, Process> processes_;
};

TEST(GracefulStop, EachAnswerToTheRequestGivesItsOutcomeAtItsTime) {
  struct Case {
    const char* name;
    Answer answer;
    StopOutcome outcome;
    long long returnsAt;  // virtual milliseconds when the stop returns
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"closes at once", Answer::ClosesAt0, StopOutcome::Closed, 0,
       {"@0 已请求关闭P", "@0 等待程序关闭，最多5秒...", "@0 已关闭P"}},
      {"closes after 2 s", Answer::ClosesAfter2s, StopOutcome::Closed, 2000,
       {"@0 已请求关闭P", "@0 等待程序关闭，最多5秒...", "@2000 已关闭P"}},
      {"ignores the request", Answer::Ignores, StopOutcome::Ended, 5000,
       {"@0 已请求关闭P", "@0 等待程序关闭，最多5秒...", "@5000 等待关闭超过5秒，结束仍在运行的程序",
        "@5000 已结束P"}},
      {"shows a question", Answer::AsksQuestion, StopOutcome::Ended, 5000,
       {"@0 已请求关闭P", "@0 等待程序关闭，最多5秒...", "@5000 等待关闭超过5秒，结束仍在运行的程序",
        "@5000 已结束P"}},
      {"has no window to ask", Answer::NoWindow, StopOutcome::Ended, 0,
       {"@0 没有可请求关闭的窗口：P", "@0 已结束P"}},
      {"can't be ended", Answer::CantBeEnded, StopOutcome::NotEnded, 5000,
       {"@0 已请求关闭P", "@0 等待程序关闭，最多5秒...", "@5000 等待关闭超过5秒，结束仍在运行的程序",
        "@5000 未能结束P"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClockHost host;
    ScriptedProcesses system(host);
    system.Add(7, c.answer);
    // One program with a 5 s limit. NoWindow is ended at once with no wait, the ignoring and
    // questioning programs are ended at the limit, and the one that can't be ended is reported as
    // such.
    EXPECT_EQ(StopGracefully({{7, "P"}}, 5, system, host), std::vector<StopOutcome>{c.outcome});
    EXPECT_EQ(host.now, c.returnsAt);
    EXPECT_EQ(host.lines, c.lines);
    // Even NoWindow is asked once; its answer of 0 windows leads straight to the end.
    EXPECT_EQ(system.Requests(7), 1) << "asked once: a question box is never asked to close";
    // Only NotEnded may leave the program running.
    EXPECT_FALSE(system.Running(7) && c.outcome != StopOutcome::NotEnded);
  }
}

TEST(GracefulStop, AllAreAskedFirstAndWaitedForTogetherWithinOneLimit) {
  VirtualClockHost host;
  ScriptedProcesses system(host);
  system.Add(1, Answer::Ignores);
  system.Add(2, Answer::ClosesAfter2s);
  system.Add(3, Answer::AsksQuestion);
  system.Add(4, Answer::ClosesAt0);

  // All four are asked at 0, then waited for under one 3 s limit. Web closes at 0 and Msg at 2000,
  // and at 3000 the two still running are ended in list order.
  const std::vector<StopOutcome> outcomes =
      StopGracefully({{1, "Npc"}, {2, "Msg"}, {3, "Acc"}, {4, "Web"}}, 3, system, host);

  EXPECT_EQ(outcomes, (std::vector<StopOutcome>{StopOutcome::Ended, StopOutcome::Closed, StopOutcome::Ended,
                                                StopOutcome::Closed}));
  EXPECT_EQ(host.now, 3000) << "one limit for all, not one per program";
  EXPECT_EQ(host.lines, (std::vector<std::string>{
                            "@0 已请求关闭Npc", "@0 已请求关闭Msg", "@0 已请求关闭Acc", "@0 已请求关闭Web",
                            "@0 等待程序关闭，最多3秒...", "@0 已关闭Web", "@2000 已关闭Msg",
                            "@3000 等待关闭超过3秒，结束仍在运行的程序", "@3000 已结束Npc", "@3000 已结束Acc"}));
  EXPECT_EQ(system.EndedAt(1), 3000);
  EXPECT_EQ(system.EndedAt(3), 3000);
  // Ending at 3000 leaves program 3 with its question window still counted.
  EXPECT_EQ(system.Windows(3), 2) << "the question stood when it was ended";
  EXPECT_EQ(system.EndedAt(2), std::nullopt) << "a program that closed is not ended";
}

TEST(GracefulStop, TheLimitIsTheSettingsWholeSecondsOrThirty) {
  struct Case {
    const char* text;
    int seconds;
  };
  // Leading blanks are skipped and trailing text ignored ("45s" is 45); empty, non-numeric, zero
  // and negative text give 30.
  const Case cases[] = {{"3", 3}, {"30", 30}, {" 12", 12}, {"45s", 45}, {"", 30}, {"abc", 30}, {"0", 30}, {"-5", 30}};
  for (const Case& c : cases) EXPECT_EQ(ZoneStopSecondsFrom(c.text), c.seconds) << c.text;
}

}  // namespace
}  // namespace velkarn
