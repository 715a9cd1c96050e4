/*
 * Exercises the file-system helpers on real folders made under a ScratchDirectory: existence
 * tests, recursive removal, creation of every missing level, listing subdirectories and cutting a
 * path to its folder. Several names contain 乗, whose trail byte is 5C, so that a byte-wise search
 * for the backslash would cut them at the wrong place. Some cases expect drive D: to exist and
 * drive Q: not to exist on the machine that runs them.
 */
#include "util/file_utils.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/scratch_directory.h"

namespace velkarn {
namespace {

using testing::MakeFixtureDirectory;
using testing::PathExists;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

// A trailing backslash still names the directory, file names match in any case, an empty path is
// neither, and a bare drive with or without its backslash counts as a directory.
TEST(FileUtils, DirectoryAndFileTests) {
  ScratchDirectory scratch("exists");
  MakeFixtureDirectory(scratch / "dir");
  WriteFixtureFile(scratch / "file.ini", "x");
  WriteFixtureFile(scratch / "dir\\a.txt", "x");
  struct Case {
    std::string path;
    bool directory, file;
  } cases[] = {
      {scratch / "dir", true, false},
      {scratch / "dir\\", true, false},
      {scratch / "file.ini", false, true},
      {scratch / "FILE.INI", false, true},
      {scratch / "missing", false, false},
      {"", false, false},
      {"D:", true, false},
      {"D:\\", true, false},
      // A pattern answers for its first match.
      {scratch / "dir\\*.txt", false, true},
      {scratch / "*.nothing", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryExists(c.path), c.directory);
    EXPECT_EQ(FileExists(c.path), c.file);
  }
}

// The tree holds a nested empty folder, a file, a folder whose name ends in byte 5C with a file
// inside, and a read-only file, and all of them must go.
TEST(FileUtils, RemoveDirectoryTreeDeletesEverythingInside) {
  ScratchDirectory scratch("remove");
  const std::string tree = scratch / "1区";
  MakeFixtureDirectory(tree);
  MakeFixtureDirectory(tree + "\\Gameserver");
  MakeFixtureDirectory(tree + "\\Gameserver\\empty");
  WriteFixtureFile(tree + "\\Gameserver\\config.ini", "[a]\r\n");
  MakeFixtureDirectory(tree + "\\乗");  // its name ends in byte 5C
  WriteFixtureFile(tree + "\\乗\\x.txt", "x");
  WriteFixtureFile(tree + "\\readonly.dat", "x");
  testing::MakeReadOnly(tree + "\\readonly.dat");
  // ASSERT stops the test if the attribute did not take, since the removal below would then not
  // cover a read-only file.
  ASSERT_TRUE(platform::QueryPathAttributes(tree + "\\readonly.dat")->readOnly);
  // 1区0 starts with the bytes of 1区, so removing by name prefix would wrongly take it too.
  MakeFixtureDirectory(scratch / "1区0");
  WriteFixtureFile(scratch / "1区0\\keep.txt", "x");

  EXPECT_TRUE(RemoveDirectoryTree(tree));
  EXPECT_FALSE(PathExists(tree));
  EXPECT_TRUE(PathExists(scratch / "1区0\\keep.txt")) << "a sibling with a longer name stays";
}

// Each refused call must return false without deleting anything, and keep.txt checks that.
TEST(FileUtils, RemoveDirectoryTreeRefusesRootedAndMissingPaths) {
  ScratchDirectory scratch("refuse");
  WriteFixtureFile(scratch / "keep.txt", "x");
  const std::string withoutDrive = scratch.Path().substr(2);  // "\velkarn-tests\..."
  EXPECT_FALSE(RemoveDirectoryTree(""));
  EXPECT_FALSE(RemoveDirectoryTree("\\"));
  // withoutDrive names the same scratch folder rooted at the current drive, and it is refused even
  // though it exists.
  EXPECT_FALSE(RemoveDirectoryTree(withoutDrive));
  EXPECT_FALSE(RemoveDirectoryTree(scratch / "missing"));
  EXPECT_TRUE(PathExists(scratch / "keep.txt"));
}

// Both separators are accepted and a trailing one is ignored; check is the backslash form that
// DirectoryExists probes.
TEST(FileUtils, CreateDirectoryPathCreatesEveryLevel) {
  ScratchDirectory scratch("create");
  struct Case {
    std::string path, check;
  } cases[] = {
      {scratch / "a\\b\\c", scratch / "a\\b\\c"},
      {scratch / "x/y/z", scratch / "x\\y\\z"},
      {scratch / "t\\u\\", scratch / "t\\u"},
      {scratch / "乗\\乚", scratch / "乗\\乚"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(CreateDirectoryPath(c.path));
    EXPECT_TRUE(DirectoryExists(c.check));
  }
  EXPECT_TRUE(CreateDirectoryPath(scratch / "a\\b")) << "an existing directory is no error";
  // A bare existing drive is success, while the bare name q, an empty path and a path on a missing
  // drive all fail.
  EXPECT_TRUE(CreateDirectoryPath("D:"));
  EXPECT_FALSE(CreateDirectoryPath("q"));
  EXPECT_FALSE(CreateDirectoryPath(""));
  EXPECT_FALSE(CreateDirectoryPath("Q:\\no\\such\\drive"));
}

// 2区 is made before 1区 and the result is sorted, so the test does not depend on listing order;
// file.txt must not appear.
TEST(FileUtils, SubdirectoryNamesListsOnlyDirectories) {
  ScratchDirectory scratch("subdirs");
  MakeFixtureDirectory(scratch / "2区");
  MakeFixtureDirectory(scratch / "1区");
  WriteFixtureFile(scratch / "file.txt", "x");
  auto names = SubdirectoryNames(scratch.Path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"1区", "2区"}));
  // A trailing backslash gives the same listing as the plain path.
  EXPECT_EQ(SubdirectoryNames(scratch.Path() + "\\"), SubdirectoryNames(scratch.Path()));
  EXPECT_TRUE(SubdirectoryNames(scratch / "missing").empty());
  EXPECT_TRUE(SubdirectoryNames("").empty());
}

// The scratch folder comes back as given, a file path keeps its folder with the trailing
// separator, and a bare name gives empty. For D:\乗 the cut is after D:\, not at the 5C trail byte
// of 乗.
TEST(FileUtils, ContainingDirectory) {
  ScratchDirectory scratch("containing");
  struct Case {
    std::string path, expected;
  } cases[] = {
      {scratch.Path(), scratch.Path()},
      {scratch / "ACCServer\\AccountServer.exe", scratch / "ACCServer\\"},
      {"AccountServer.exe", ""},
      {"", ""},
      {"D:\\乗", "D:\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ContainingDirectory(c.path), c.expected);
  }
}

}  // namespace
}  // namespace velkarn
