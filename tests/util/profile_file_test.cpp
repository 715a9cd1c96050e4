/*
 * Checks ProfileFile, which reads and rewrites an INI-style file on disk. A missing file reads as
 * empty, writes keep every unrelated byte, WriteKeys gives exactly the bytes of key-by-key Write
 * calls, and a failed write leaves the file unchanged with the failing system error as the last
 * error. FolderNames lists the scratch folder after the writes to show that no temporary file was
 * left behind.
 */
#include "util/profile_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_error.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"

namespace velkarn {
namespace {

using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

// Lists every entry of the scratch folder except . and .., and gives an empty list if the listing
// fails.
std::vector<std::string> FolderNames(const ScratchDirectory& scratch) {
  std::vector<std::string> names;
  for (const auto& entry : platform::ListMatchingEntries(scratch / "*").value_or(std::vector<platform::DirectoryEntry>{})) {
    if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
  }
  return names;
}

TEST(ProfileFile, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
  ScratchDirectory scratch("create");
  ProfileFile file(scratch / "Velkarn.ini");
  // Section and key names are read without regard to ASCII case, so TIME and q_ip find Time and
  // Q_IP.
  EXPECT_EQ(file.Read("TIME", "Q_IP"), "");
  EXPECT_TRUE(file.SectionNames().empty());
  EXPECT_TRUE(file.Write("Time", "Q_IP", "1.2.3.4"));
  EXPECT_TRUE(file.Write("Time", "外网", "真"));
  // The created file uses CRLF line ends and keeps the spelling of the written names.
  EXPECT_EQ(ReadFixtureFile(file.Path()), "[Time]\r\nQ_IP=1.2.3.4\r\n外网=真\r\n");
  EXPECT_EQ(file.Read("TIME", "q_ip"), "1.2.3.4");
  EXPECT_EQ(FolderNames(scratch), std::vector<std::string>{"Velkarn.ini"}) << "no temporary file left";
}

TEST(ProfileFile, WriteKeepsEveryOtherByte) {
  ScratchDirectory scratch("keep");
  const std::string path = scratch / "DirSet.ini";
  // The fixture mixes LF and CRLF lines, a comment, a blank line and a last line with no line end.
  WriteFixtureFile(path,
                   "; hand-written\n[1]\r\nServerName=魔域\r\nDir=1区\r\n\r\n"
                   "[01]\nDir = 01区\n[10]\r\nDir=10区");
  ProfileFile file(path);
  // dir finds Dir only in [01], not in [1], so section names match exactly apart from case. The
  // value after '=' is replaced, while the key and the blank before '=' stay.
  file.Write("01", "dir", "新区");
  // [10] has no final line end, so a CRLF is put before the new key.
  file.Write("10", "AccPort", "7002");
  file.Write("2", "Dir", "2区");
  EXPECT_EQ(ReadFixtureFile(path),
            "; hand-written\n[1]\r\nServerName=魔域\r\nDir=1区\r\n\r\n"
            "[01]\nDir =新区\n[10]\r\nDir=10区\r\nAccPort=7002\r\n[2]\r\nDir=2区\r\n");
  // Sections come back in file order, and 1, 01 and 10 stay distinct names.
  EXPECT_EQ(file.SectionNames(), (std::vector<std::string>{"1", "01", "10", "2"}));
}

TEST(ProfileFile, SeveralKeysInOneWriteGiveTheBytesOfKeyByKeyWrites) {
  const std::vector<std::pair<std::string_view, std::string_view>> keys = {
      {"ServerName", "魔域"}, {"Dir", "7区"}, {"AccPort", "7001"}, {"dir", "新区"}};
  struct Case {
    const char* what;
    bool fileExists;
    std::string_view before;
  } cases[] = {
      {"a missing file", false, ""},
      {"an empty file", true, ""},
      {"a file with the zone in the middle", true,
       "[1]\r\nDir=1区\r\n[7]\r\nACCPORT = 1\r\n\r\n[9]\r\nDir=9区"},
      {"a file without the zone and without a final line end", true, "[1]\n\nDir=1区"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch("keys");
    // The objects are const, yet Write and WriteKeys can still be called on them.
    const ProfileFile oneAtATime(scratch / "OneAtATime.ini");
    const ProfileFile together(scratch / "Together.ini");
    if (c.fileExists) {
      WriteFixtureFile(oneAtATime.Path(), c.before);
      WriteFixtureFile(together.Path(), c.before);
    }
    // keys lists dir after Dir, so in both ways of writing the later value 新区 must end up in the
    // one Dir line.
    for (const auto& [key, value] : keys) EXPECT_TRUE(oneAtATime.Write("7", key, value));
    EXPECT_TRUE(together.WriteKeys("7", keys));
    EXPECT_EQ(ReadFixtureFile(together.Path()), ReadFixtureFile(oneAtATime.Path()));
    EXPECT_EQ(together.Read("7", "Dir"), "新区");
    EXPECT_EQ(FolderNames(scratch), (std::vector<std::string>{"OneAtATime.ini", "Together.ini"}))
        << "no temporary file left";
  }
}

// The read-only file and the folder named like the file give access denied, and a missing folder
// gives path not found. Each case is tried with Write and again with WriteKeys.
TEST(ProfileFile, FailedWritesChangeNothingAndTellWhy) {
  ScratchDirectory scratch("fail");
  const std::vector<std::pair<std::string_view, std::string_view>> keys = {{"k", "changed"},
                                                                           {"j", "new"}};
  const std::string locked = scratch / "locked.ini";
  WriteFixtureFile(locked, "[a]\r\nk=v\r\n");
  testing::MakeReadOnly(locked);
  const std::string folderNamedLikeTheFile = scratch / "folder.ini";
  testing::MakeFixtureDirectory(folderNamedLikeTheFile);
  constexpr std::uint32_t kAccessDenied = 5, kPathNotFound = 3;
  struct Case {
    const char* what;
    std::string path;
    std::uint32_t error;
  } cases[] = {
      {"a read-only file", locked, kAccessDenied},
      {"a folder that does not exist", scratch / "config\\Config.ini", kPathNotFound},
      {"a file that exists but can't be read", folderNamedLikeTheFile, kAccessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProfileFile file(c.path);
    for (int way = 0; way < 2; ++way) {
      // Reading a missing file sets another last error just before the write, so the check proves
      // that the failed write sets its own error.
      platform::ReadFileBytes(scratch / "missing.ini");  // leaves another error behind
      const bool written = way == 0 ? file.Write("a", "k", "changed") : file.WriteKeys("a", keys);
      // The error is taken right after the write, before any other call can replace it.
      const platform::SystemError error = platform::LastSystemError();
      EXPECT_FALSE(written);
      EXPECT_EQ(error.code, c.error);
      EXPECT_FALSE(platform::DescribeSystemError(error).empty());
    }
  }
  EXPECT_EQ(ReadFixtureFile(locked), "[a]\r\nk=v\r\n");
  EXPECT_TRUE(DirectoryExists(folderNamedLikeTheFile));
  EXPECT_FALSE(DirectoryExists(scratch / "config")) << "the folder is never created";
  EXPECT_EQ(FolderNames(scratch), (std::vector<std::string>{"folder.ini", "locked.ini"}))
      << "no temporary file left";
  // Clears the read-only attribute that MakeReadOnly set, so the file is writable again.
  platform::ClearReadOnlyAttribute(locked);
}

}  // namespace
}  // namespace velkarn
