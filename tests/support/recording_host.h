#pragma once
// An operation host for tests without windows: it answers questions from a queue (no,
// when nothing was queued), and records everything it is asked and told in one log:
// "ask <title>|<text>", "tell <title>|<text>", "line <text>", "progress <value>/<max>",
// "pause <ms>".

#include <deque>
#include <string>
#include <vector>

#include "operations/operation_host.h"

namespace velkarn::testing {

class RecordingHost final : public OperationHost {
 public:
  void AnswerNext(bool agree) { answers_.push_back(agree); }

  bool Ask(const Question& question) override {
    log.push_back("ask " + question.title + "|" + question.text);
    if (answers_.empty()) return false;
    const bool agree = answers_.front();
    answers_.pop_front();
    return agree;
  }
  void Tell(const Notice& notice) override {
    log.push_back("tell " + notice.title + "|" + notice.text);
    notices.push_back(notice);
  }
  void AppendProgressLine(std::string_view line) override { log.push_back("line " + std::string(line)); }
  void SetProgress(int value, int maximum) override {
    log.push_back("progress " + std::to_string(value) + "/" + std::to_string(maximum));
  }
  void Pause(int milliseconds) override { log.push_back("pause " + std::to_string(milliseconds)); }

  std::vector<std::string> log;
  std::vector<Notice> notices;

 private:
  std::deque<bool> answers_;
};

}  // namespace velkarn::testing
