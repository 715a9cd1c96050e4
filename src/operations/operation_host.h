#pragma once
// What an operation needs from the person who started it and from a clock. The windows
// answer with message boxes, the notes box and pauses that keep the window responsive;
// the command line with its output streams and a plain sleep. Operations know nothing
// else of their front end.

#include <string>
#include <string_view>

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
};

// Tells a refusal or failure as an error box titled `title` and gives the result back,
// so an operation can end with `return Report(host, result)`. A done result is not told.
struct OperationResult;
OperationResult Report(OperationHost& host, OperationResult result, std::string_view title = "错误");

}  // namespace velkarn
