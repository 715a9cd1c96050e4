/*
 * Makes per-test scratch folders under D:\velkarn-tests\<process id> and provides file helpers
 * that report trouble through gtest instead of returning errors. The constructor clears any
 * leftover folder with the same name before it creates it. The destructor removes the folder and
 * then tries to remove the process folder. Files are opened through wide paths, so non-ASCII names
 * reach the file system.
 */
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "platform/file_system.h"
#include "platform/processes.h"
#include "platform/wide_text.h"
#include "util/file_utils.h"

namespace velkarn::testing {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

std::unique_ptr<FILE, FileCloser> OpenFile(const std::string& path, const wchar_t* mode) {
  return std::unique_ptr<FILE, FileCloser>(_wfopen(platform::ToWideText(path).c_str(), mode));
}

}  // namespace

ScratchDirectory::ScratchDirectory(std::string_view name)
    : path_("D:\\velkarn-tests\\" + std::to_string(platform::CurrentProcessId()) + "\\" +
            std::string(name)) {
  // Clearing first keeps files left by an earlier run with the same process id and name out of the
  // test.
  RemoveDirectoryTree(path_);
  if (!CreateDirectoryPath(path_)) ADD_FAILURE() << "cannot create " << path_;
}

ScratchDirectory::~ScratchDirectory() {
  RemoveDirectoryTree(path_);
  platform::RemoveEmptyDirectory(path_.substr(0, path_.rfind('\\')));  // only when no other test uses it
}

std::string ScratchDirectory::operator/(std::string_view relative) const {
  return path_ + "\\" + std::string(relative);
}

void WriteFixtureFile(const std::string& path, std::string_view bytes) {
  auto file = OpenFile(path, L"wb");
  // ASSERT_ returns only from this function, so a caller goes on running after a failed write.
  ASSERT_TRUE(file) << "cannot write " << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
}

std::string ReadFixtureFile(const std::string& path) {
  auto file = OpenFile(path, L"rb");
  if (!file) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  std::string bytes;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  return bytes;
}

bool PathExists(const std::string& path) { return platform::QueryPathAttributes(path).has_value(); }

void MakeFixtureDirectory(const std::string& path) {
  ASSERT_TRUE(platform::CreateOneDirectory(path)) << path;
}

void MakeReadOnly(const std::string& path) {
  // _S_IREAD alone removes write permission, so the file becomes read-only.
  ASSERT_EQ(_wchmod(platform::ToWideText(path).c_str(), _S_IREAD), 0) << path;
}

std::map<std::string, std::string> ReadFixtureFolder(const std::string& folder) {
  std::map<std::string, std::string> files;
  // A missing or unreadable folder gives an empty map.
  for (const auto& entry : platform::ListMatchingEntries(folder + "\\*").value_or(std::vector<platform::DirectoryEntry>{})) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = folder + "\\" + entry.name;
    if (entry.attributes.directory) {
      // Keys gain a folder prefix at each level, so a file two folders down is keyed "a\b\c.txt".
      for (auto& [name, bytes] : ReadFixtureFolder(path)) files[entry.name + "\\" + name] = std::move(bytes);
    } else {
      files[entry.name] = ReadFixtureFile(path);
    }
  }
  return files;
}

}  // namespace velkarn::testing
