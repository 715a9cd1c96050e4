/*
 * Tests of platform::CopyFolder and platform::FolderSize on a small server template with nested
 * and empty folders, Chinese names and a file over 64 KiB. CopyFolder returns ok, a failure count,
 * a failed path and an error. The tests show that it creates the destination with its parents,
 * overwrites even read-only files, keeps destination files the source lacks, and neither follows
 * nor writes through directory links. They also show that it goes on after a failed item and
 * refuses a missing or file source or a destination inside the source. FolderSize returns the
 * total bytes, or -1 when the path is not a folder.
 */
#include "platform/folder_copy.h"

#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>
#include <memory>

#include "deploy/directory_link.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "support/scratch_directory.h"

namespace velkarn {
namespace {

using testing::DirectoryLink;
using testing::MakeFixtureDirectory;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

const std::string kConfig = "[Database]\r\nDBName=vjrx\r\n";

// A template as deployment copies it: nested folders, Chinese names, 乗 (81 5C), an
// empty folder.
void MakeTemplate(const std::string& root) {
  MakeFixtureDirectory(root);
  MakeFixtureDirectory(root + "\\Gameserver");
  MakeFixtureDirectory(root + "\\Gameserver\\地图");
  MakeFixtureDirectory(root + "\\Gameserver\\空");
  MakeFixtureDirectory(root + "\\乗");
  WriteFixtureFile(root + "\\Gameserver\\config.ini", kConfig);
  // The file is 70000 bytes, more than 64 KiB, every one 0x5C, the byte that is also the second
  // byte of 乗.
  WriteFixtureFile(root + "\\Gameserver\\地图\\魔域.dat", std::string(70000, '\x5C'));
  WriteFixtureFile(root + "\\乗\\乗.txt", "x");
  WriteFixtureFile(root + "\\MsgServer.exe", "MZ");
}

TEST(CopyFolder, CopiesEveryFileAndFolderIntoADestinationItCreatesWithItsParents) {
  ScratchDirectory scratch("copy-new");
  MakeTemplate(scratch / "模板");
  // The path ends in a separator, and neither GameServer nor 新区 exists yet, so CopyFolder must
  // make both parents and accept the trailing separator.
  const std::string destination = scratch / "GameServer\\新区\\";

  const auto result = platform::CopyFolder(scratch / "模板", destination);

  EXPECT_TRUE(result.ok) << result.failedPath << " " << result.error.text;
  EXPECT_EQ(result.failures, 0);
  EXPECT_EQ(ReadFixtureFile(destination + "Gameserver\\config.ini"), kConfig);
  EXPECT_EQ(ReadFixtureFile(destination + "Gameserver\\地图\\魔域.dat"), std::string(70000, '\x5C'));
  EXPECT_EQ(ReadFixtureFile(destination + "乗\\乗.txt"), "x");
  EXPECT_EQ(ReadFixtureFile(destination + "MsgServer.exe"), "MZ");
  // The empty folder 空 is made in the destination even though no file leads to it.
  const auto empty = platform::QueryPathAttributes(destination + "Gameserver\\空");
  EXPECT_TRUE(empty && empty->directory);
}

TEST(CopyFolder, OverwritesWhatTheSourceHasAndKeepsWhatItLacks) {
  ScratchDirectory scratch("copy-over");
  MakeTemplate(scratch / "模板");
  const std::string zone = scratch / "1区";
  MakeFixtureDirectory(zone);
  MakeFixtureDirectory(zone + "\\Gameserver");
  WriteFixtureFile(zone + "\\Gameserver\\config.ini", "old");
  WriteFixtureFile(zone + "\\MsgServer.exe", "old, read-only");
  testing::MakeReadOnly(zone + "\\MsgServer.exe");
  // zone.log has no counterpart in the template and must survive the copy.
  WriteFixtureFile(zone + "\\Gameserver\\zone.log", "kept");

  const auto result = platform::CopyFolder(scratch / "模板", zone);

  EXPECT_TRUE(result.ok) << result.failedPath << " " << result.error.text;
  EXPECT_EQ(ReadFixtureFile(zone + "\\Gameserver\\config.ini"), kConfig);
  EXPECT_EQ(ReadFixtureFile(zone + "\\MsgServer.exe"), "MZ");
  EXPECT_EQ(ReadFixtureFile(zone + "\\Gameserver\\zone.log"), "kept");
}

TEST(CopyFolder, ALinkInsideTheSourceIsNeitherFollowedNorCopied) {
  ScratchDirectory scratch("copy-link");
  MakeTemplate(scratch / "模板");
  MakeFixtureDirectory(scratch / "elsewhere");
  WriteFixtureFile(scratch / "elsewhere\\secret.txt", "not part of the template");
  // The link inside Gameserver points outside the template; copying it or its target would bring
  // secret.txt into the zone.
  DirectoryLink link(scratch / "模板\\Gameserver\\链接", scratch / "elsewhere");

  const auto result = platform::CopyFolder(scratch / "模板", scratch / "1区");

  EXPECT_TRUE(result.ok) << result.failedPath << " " << result.error.text;
  EXPECT_TRUE(PathExists(scratch / "1区\\Gameserver\\config.ini"));
  EXPECT_FALSE(PathExists(scratch / "1区\\Gameserver\\链接"));
}

TEST(CopyFolder, ALinkInTheDestinationIsNotWrittenThrough) {
  ScratchDirectory scratch("copy-into-link");
  MakeTemplate(scratch / "模板");
  MakeFixtureDirectory(scratch / "1区");
  MakeFixtureDirectory(scratch / "elsewhere");
  // Here Gameserver in the destination is a link to another folder, and copying into it would put
  // config.ini there.
  DirectoryLink link(scratch / "1区\\Gameserver", scratch / "elsewhere");

  const auto result = platform::CopyFolder(scratch / "模板", scratch / "1区");

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedPath, scratch / "1区\\Gameserver");
  // The link counts as one failed item and its contents are skipped, while files outside it, such
  // as MsgServer.exe, are still copied.
  EXPECT_EQ(result.failures, 1);
  EXPECT_FALSE(PathExists(scratch / "elsewhere\\config.ini"));
  EXPECT_EQ(ReadFixtureFile(scratch / "1区\\MsgServer.exe"), "MZ");
}

TEST(CopyFolder, AFailureNamesItsPathAndTheRestIsStillCopied) {
  ScratchDirectory scratch("copy-fail");
  MakeTemplate(scratch / "模板");
  // A folder where the template has a file: the file can't be copied over it.
  MakeFixtureDirectory(scratch / "1区");
  // A folder with a file's name blocks that one file, which gives the single failure and its error
  // code.
  MakeFixtureDirectory(scratch / "1区\\MsgServer.exe");

  const auto result = platform::CopyFolder(scratch / "模板", scratch / "1区");

  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failures, 1);
  EXPECT_EQ(result.failedPath, scratch / "1区\\MsgServer.exe");
  EXPECT_NE(result.error.code, 0u);
  EXPECT_EQ(ReadFixtureFile(scratch / "1区\\Gameserver\\config.ini"), kConfig);
}

TEST(CopyFolder, AMissingSourceOrADestinationInsideItCopiesNothing) {
  ScratchDirectory scratch("copy-refuse");
  MakeTemplate(scratch / "模板");
  WriteFixtureFile(scratch / "file.txt", "x");
  // failedPath is the source when the source is missing or is a file, and the destination when it
  // lies inside or equals the source.
  struct Case {
    std::string source, destination, failedPath;
  } cases[] = {
      {scratch / "missing", scratch / "out1", scratch / "missing"},
      {scratch / "file.txt", scratch / "out2", scratch / "file.txt"},
      {scratch / "模板", scratch / "模板\\Gameserver\\copy", scratch / "模板\\Gameserver\\copy"},
      {scratch / "模板", scratch / "模板", scratch / "模板"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.destination);
    const auto result = platform::CopyFolder(c.source, c.destination);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedPath, c.failedPath);
    EXPECT_NE(result.error.code, 0u);
  }
  EXPECT_FALSE(PathExists(scratch / "out1"));
  EXPECT_FALSE(PathExists(scratch / "out2"));
  EXPECT_FALSE(PathExists(scratch / "模板\\Gameserver\\copy"));
}

TEST(FolderSize, SumsTheFilesOfEveryLevelWithOrWithoutTrailingSeparator) {
  ScratchDirectory scratch("size");
  MakeTemplate(scratch / "模板");
  MakeFixtureDirectory(scratch / "empty");
  WriteFixtureFile(scratch / "file.txt", "x");
  // kConfig is 25 bytes, so Gameserver holds 25 + 70000 = 70025 bytes, with its empty subfolder
  // adding 0. The template adds 1 byte for 乗.txt and 2 for MsgServer.exe, for 70028.
  const std::int64_t gameserverBytes = static_cast<std::int64_t>(kConfig.size()) + 70000;
  const std::int64_t templateBytes = gameserverBytes + 1 + 2;
  struct Case {
    std::string path;
    std::int64_t size;
  } cases[] = {
      {scratch / "模板", templateBytes},
      {scratch / "模板\\", templateBytes},
      {scratch / "模板\\Gameserver", gameserverBytes},
      {scratch / "empty", 0},
      {scratch / "missing", -1},
      {scratch / "file.txt", -1},
      {"", -1},
  };
  // -1 marks a path that is missing, a file or empty, while an existing empty folder gives 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::FolderSize(c.path), c.size);
  }
}

TEST(FolderSize, CountsNothingBehindALink) {
  ScratchDirectory scratch("size-link");
  MakeFixtureDirectory(scratch / "模板");
  WriteFixtureFile(scratch / "模板\\a.txt", "12345");
  MakeFixtureDirectory(scratch / "elsewhere");
  WriteFixtureFile(scratch / "elsewhere\\big.dat", std::string(1000, 'x'));
  // One link leads outside the folder and one back into it. With neither followed, only the 5
  // bytes of a.txt are counted, and the loop does not recurse without end.
  DirectoryLink outside(scratch / "模板\\outside", scratch / "elsewhere");
  DirectoryLink loop(scratch / "模板\\loop", scratch / "模板");

  EXPECT_EQ(platform::FolderSize(scratch / "模板"), 5);
}

TEST(FolderSize, AddsFileSizesBeyondFourGigabytesIn64Bits) {
  ScratchDirectory scratch("size-large");
  const std::string large = scratch / "ibdata1";
  WriteFixtureFile(scratch / "small.txt", "abc");
  {
    // Made sparse by extending it, so the test writes no 4 GiB.
    std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(platform::ToWideText(large).c_str(), L"wb"), std::fclose);
    ASSERT_TRUE(file);
    // 0x100000005 is 4 GiB plus 5 bytes, a size that does not fit in 32 bits.
    ASSERT_EQ(_chsize_s(_fileno(file.get()), 0x100000005LL), 0);
  }

  // The 3 bytes of small.txt are added to it, so a sum kept in 32 bits would come out wrong.
  EXPECT_EQ(platform::FolderSize(scratch.Path()), 0x100000005LL + 3);
}

}  // namespace
}  // namespace velkarn
