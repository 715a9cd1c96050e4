#pragma once
// What an operation needs from the person who started it and from a clock. The windows
// answer with message boxes, the notes box and pauses that keep the window responsive;
// the command line with its output streams and a plain sleep. Operations know nothing
// else of their front end.

#include <functional>
#include <string>
#include <string_view>

#include "operations/transfer_progress.h"

namespace velkarn {

enum class NoticeKind { Plain, Error, Information };
enum class QuestionKind { YesNo, OkCancel, ErrorYesNo };  // ErrorYesNo: a failure asks

// The servers every zone shares; the windows show each one's state beside its buttons.
enum class SharedServer { MySql, WebServer };

struct Notice {
  std::string text;
  std::string title;  // empty: the front end's default title
  NoticeKind kind = NoticeKind::Plain;
};

struct Question {
  std::string text;
  std::string title;
  QuestionKind kind = QuestionKind::YesNo;
};

// How a step shown in a window of its own ended. EndProgram: the operator chose to go on
// by hand outside the console (a file downloaded manually); the windows then end the
// program at once, other front ends go on.
enum class StepEnd { Done, EndProgram };
class OperationHost;
using Step = std::function<StepEnd(OperationHost&)>;

class OperationHost {
 public:
  virtual ~OperationHost() = default;
  // True only when the person agrees (Yes, OK).
  virtual bool Ask(const Question& question) = 0;
  virtual void Tell(const Notice& notice) = 0;
  // One line of progress text, without its line end.
  virtual void AppendProgressLine(std::string_view line) = 0;
  virtual void SetProgress(int value, int maximum) = 0;
  virtual void Pause(int milliseconds) = 0;

  // The windows show the notes box over the zone list while an operation's lines matter
  // more than the list, and hide it again; other front ends print every line anyway.
  virtual void ShowNotes(bool /*visible*/) {}
  // An operation started or stopped a shared server; `running` is what the process list
  // says now.
  virtual void SharedServerChanged(SharedServer /*server*/, bool /*running*/) {}
  // Replaces every line shown so far with `text`, which may hold several lines: the
  // windows' line box starts afresh. Front ends that only add lines show nothing.
  virtual void ReplaceProgressText(std::string_view /*text*/) {}

  // Runs `step` with the host it shows its questions, lines and bar in. The windows show
  // a small window captioned `caption` for it (one such window at a time in the whole
  // program; false, after a box, when another one is open); by default the step runs
  // here, with this host.
  virtual bool RunInStepWindow(std::string_view /*caption*/, const Step& step) {
    step(*this);
    return true;
  }
  // One report of a running transfer; false stops it (its window was closed). By default
  // the received share of an announced length is the progress value out of 100.
  virtual bool ShowTransfer(const DownloadProgress& report) {
    if (report.total > 0) SetProgress(static_cast<int>(report.received * 100 / report.total), 100);
    return true;
  }
};

// Tells a refusal or failure as an error box titled `title` and gives the result back,
// so an operation can end with `return Report(host, result)`. A done result is not told.
struct OperationResult;
OperationResult Report(OperationHost& host, OperationResult result, std::string_view title = "错误");

}  // namespace velkarn
