#pragma once
// Test fixtures on disk: a fresh directory per test on the test drive, and plain file
// writes that don't go through the code under test.

#include <map>
#include <string>
#include <string_view>

namespace velkarn::testing {

// D:\velkarn-tests\<process id>\<name>, created empty and removed with its content at the
// end. Under the test runner, drive D: is a scratch folder that belongs to the tests.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(std::string_view name);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& Path() const { return path_; }
  // The path of `relative` inside the directory.
  std::string operator/(std::string_view relative) const;

 private:
  std::string path_;
};

void WriteFixtureFile(const std::string& path, std::string_view bytes);
// The file's bytes; fails the test when it can't be read.
std::string ReadFixtureFile(const std::string& path);
bool PathExists(const std::string& path);
// Every file below `folder`, subfolders included, by its path relative to the folder
// ("sub\name"), with its bytes.
std::map<std::string, std::string> ReadFixtureFolder(const std::string& folder);
void MakeFixtureDirectory(const std::string& path);
void MakeReadOnly(const std::string& path);

}  // namespace velkarn::testing
