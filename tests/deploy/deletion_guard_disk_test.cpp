/*
 * Runs CheckDeletable and CheckDeletableBelowDriveRoot against real folders, a file and a
 * directory link in a scratch folder, comparing each exact refusal text. A path passes only as an
 * existing real folder strictly inside the given parent with no link on the way, and the root
 * check refuses a drive root and a link.
 */
#include "deploy/deletion_guard.h"

#include <gtest/gtest.h>

#include "deploy/directory_link.h"
#include "support/scratch_directory.h"

namespace velkarn {
namespace {

using testing::DirectoryLink;
using testing::MakeFixtureDirectory;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

TEST(DeletionGuard, OnlyARealFolderInsideItsParentMayBeDeleted) {
  ScratchDirectory scratch("guard");
  const std::string gameServer = scratch / "GameServer";
  MakeFixtureDirectory(gameServer);
  MakeFixtureDirectory(gameServer + "\\1区");
  MakeFixtureDirectory(scratch / "数据库");
  WriteFixtureFile(gameServer + "\\readme.txt", "x");
  // A link inside GameServer pointing outside it, plus a subfolder reached through it, covers both
  // a link and a link as a parent.
  DirectoryLink link(gameServer + "\\链接区", scratch / "数据库");
  MakeFixtureDirectory(scratch / "数据库\\sub");
  const std::string refused = "拒绝删除“" + gameServer;
  struct Case {
    std::string path;
    std::string refusal;  // empty: may be deleted
  } cases[] = {
      {gameServer + "\\1区", ""},
      {gameServer + "\\\\1区\\", ""},
      {gameServer + "\\readme.txt", refused + "\\readme.txt”：它是文件，不是文件夹"},
      {gameServer + "\\2区", refused + "\\2区”：它不存在"},
      {gameServer + "\\链接区", refused + "\\链接区”：它是交接点或符号链接，删除会删掉它指向的文件夹里的文件"},
      {gameServer + "\\链接区\\sub",
       refused + "\\链接区\\sub”：上级文件夹“" + gameServer + "\\链接区”是交接点或符号链接，删除会删掉它指向的文件夹里的文件"},
      {gameServer, refused + "”：它就是“" + gameServer + "”本身"},
      {gameServer + "\\..", refused + "\\..”：“..”不是文件夹名，它指向另一个文件夹"},
      {scratch / "数据库", "拒绝删除“" + (scratch / "数据库") + "”：它不在“" + gameServer + "”之内"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const OperationResult result = CheckDeletable(c.path, gameServer);
    // An allowed path gives Done with an empty reason; doubled and trailing separators pass, and
    // refusals quote the path as given.
    EXPECT_EQ(result.outcome, c.refusal.empty() ? OperationOutcome::Done : OperationOutcome::Refused);
    EXPECT_EQ(result.reason, c.refusal);
  }
}

TEST(DeletionGuard, TheServerRootMayBeAnyRealFolderBelowADriveRoot) {
  ScratchDirectory scratch("guard-root");
  MakeFixtureDirectory(scratch / "VARazore");
  MakeFixtureDirectory(scratch / "elsewhere");
  DirectoryLink link(scratch / "linked", scratch / "elsewhere");

  EXPECT_TRUE(CheckDeletableBelowDriveRoot(scratch / "VARazore").IsDone());
  EXPECT_EQ(CheckDeletableBelowDriveRoot("D:\\").reason, "拒绝删除“D:\\”：它是盘符根目录");
  EXPECT_EQ(CheckDeletableBelowDriveRoot(scratch / "linked").reason,
            "拒绝删除“" + (scratch / "linked") + "”：它是交接点或符号链接，删除会删掉它指向的文件夹里的文件");
}

}  // namespace
}  // namespace velkarn
