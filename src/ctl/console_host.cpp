/*
 * Implements the command-line operation host. Every question, notice and progress line is
 * converted from GBK and written to the error stream. Questions are recorded and answered yes, and
 * notices are kept for the JSON result. Progress is printed only when its whole percentage
 * changes.
 */
#include "ctl/console_host.h"

#include <chrono>
#include <thread>

#include "ctl/json_output.h"

namespace velkarn::ctl {
namespace {

// One line per text line: a box's "\r\n" becomes the stream's own line end.
void WriteLines(std::ostream& err, std::string_view prefix, std::string_view gbk) {
  std::string text = ShownText(gbk);
  std::size_t start = 0;
  // The loop runs while start <= size, so text ending in a line end still prints one last empty
  // line, and text with no line end prints once; a "\r" before each "\n" is dropped.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    err << prefix << line << '\n';
    start = end + 1;
  }
}

}  // namespace

bool ConsoleHost::Ask(const Question& question) {
  questions_.push_back(question);
  WriteLines(err_, "? ", question.title + "：" + question.text);
  err_ << ShownText("  答：是（命令行）") << '\n';
  return true;
}

void ConsoleHost::Tell(const Notice& notice) {
  notices_.push_back(notice);
  WriteLines(err_, notice.kind == NoticeKind::Error ? "! " : "  ",
             notice.title.empty() ? notice.text : notice.title + "：" + notice.text);
}

void ConsoleHost::AppendProgressLine(std::string_view line) { WriteLines(err_, "", line); }

void ConsoleHost::SetProgress(int value, int maximum) {
  // The percentage uses 64-bit arithmetic and truncates, so 1 of 3 gives 33. A repeat of the last
  // percentage prints nothing, and a maximum of zero or less counts as 0%.
  const int percent = maximum > 0 ? static_cast<int>(100LL * value / maximum) : 0;
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  err_ << percent << "%\n";
}

void ConsoleHost::Pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace velkarn::ctl
