#include "util/profile_file.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"

namespace velkarn {
namespace {

using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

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
  EXPECT_EQ(file.Read("TIME", "Q_IP"), "");
  EXPECT_TRUE(file.SectionNames().empty());
  file.Write("Time", "Q_IP", "1.2.3.4");
  file.Write("Time", "外网", "真");
  EXPECT_EQ(ReadFixtureFile(file.Path()), "[Time]\r\nQ_IP=1.2.3.4\r\n外网=真\r\n");
  EXPECT_EQ(file.Read("TIME", "q_ip"), "1.2.3.4");
  EXPECT_EQ(FolderNames(scratch), std::vector<std::string>{"Velkarn.ini"}) << "no temporary file left";
}

TEST(ProfileFile, WriteKeepsEveryOtherByte) {
  ScratchDirectory scratch("keep");
  const std::string path = scratch / "DirSet.ini";
  WriteFixtureFile(path,
                   "; hand-written\n[1]\r\nServerName=魔域\r\nDir=1区\r\n\r\n"
                   "[01]\nDir = 01区\n[10]\r\nDir=10区");
  ProfileFile file(path);
  file.Write("01", "dir", "新区");
  file.Write("10", "AccPort", "7002");
  file.Write("2", "Dir", "2区");
  EXPECT_EQ(ReadFixtureFile(path),
            "; hand-written\n[1]\r\nServerName=魔域\r\nDir=1区\r\n\r\n"
            "[01]\nDir =新区\n[10]\r\nDir=10区\r\nAccPort=7002\r\n[2]\r\nDir=2区\r\n");
  EXPECT_EQ(file.SectionNames(), (std::vector<std::string>{"1", "01", "10", "2"}));
}

TEST(ProfileFile, FailedWritesChangeNothing) {
  ScratchDirectory scratch("fail");
  ProfileFile inMissingFolder(scratch / "config\\Config.ini");
  inMissingFolder.Write("Time", "Run_time", "10");
  EXPECT_FALSE(DirectoryExists(scratch / "config")) << "the folder is never created";

  const std::string path = scratch / "locked.ini";
  WriteFixtureFile(path, "[a]\r\nk=v\r\n");
  testing::MakeReadOnly(path);
  ProfileFile(path).Write("a", "k", "changed");
  EXPECT_EQ(ReadFixtureFile(path), "[a]\r\nk=v\r\n");
  EXPECT_EQ(FolderNames(scratch), std::vector<std::string>{"locked.ini"});
  platform::ClearReadOnlyAttribute(path);
}

}  // namespace
}  // namespace velkarn
