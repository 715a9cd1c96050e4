#pragma once
// The action record written into a scratch folder for the length of a test, and what it
// holds, oldest first, as the test compares it.

#include <algorithm>
#include <string>
#include <vector>

#include "operations/action_record_file.h"
#include "platform/file_system.h"
#include "support/scratch_directory.h"

namespace velkarn::testing {

class ActionRecordFixture {
 public:
  // The program folder is made when missing, as a program's folder exists.
  ActionRecordFixture(const std::string& programFolder, const std::string& frontEnd) : programFolder_(programFolder) {
    if (!PathExists(programFolder)) MakeFixtureDirectory(programFolder);
    ConfigureActionRecord(programFolder, frontEnd);
  }
  ~ActionRecordFixture() { StopActionRecord(); }
  ActionRecordFixture(const ActionRecordFixture&) = delete;
  ActionRecordFixture& operator=(const ActionRecordFixture&) = delete;

  // "<zone> <action> <outcome>" per entry, oldest first.
  std::vector<std::string> Actions() const {
    std::vector<std::string> actions;
    for (const ActionEntry& entry : ReadActionRecord(programFolder_, {})) {
      actions.push_back(entry.zone + " " + entry.action + " " + entry.outcome);
    }
    std::reverse(actions.begin(), actions.end());
    return actions;
  }

  // The entries, newest first, as the record gives them (GBK).
  std::vector<ActionEntry> Entries() const { return ReadActionRecord(programFolder_, {}); }

  // The bytes of every month file, one after the other.
  std::string FileBytes() const {
    std::string bytes;
    const std::string folder = programFolder_ + "\\" + kActionRecordFolderName;
    for (const auto& entry : platform::ListMatchingEntries(folder + "\\velkarn-*.log").value_or(
             std::vector<platform::DirectoryEntry>{})) {
      bytes += ReadFixtureFile(folder + "\\" + entry.name);
    }
    return bytes;
  }

 private:
  std::string programFolder_;
};

}  // namespace velkarn::testing
