/*
 * Checks the path rules that decide whether a folder may be deleted, first against a parent folder
 * with PlanDeletionInside and then below a bare drive root with PlanDeletionBelowDriveRoot. Each
 * table row pairs a path with the exact refusal text, which is empty when the path is allowed, and
 * with the folders the plan lists. The allowed rows show that separators are normalised, a
 * trailing backslash is dropped, and one folder is listed for each level from just below the
 * parent down to the path.
 */
#include "deploy/deletion_guard_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkarn {
namespace {

// Shared parent of the first table. Refusal texts quote it as written, so its spelling must match
// the expected strings.
const std::string kParent = "D:\\VARazore\\GameServer";

// One table row. Allowed rows have an empty refusal, and every refused row expects an empty folder
// list.
struct Case {
  std::string path;
  std::string refusal;               // empty: allowed
  std::vector<std::string> folders;  // allowed: the folders to look at on the disk
};

TEST(DeletionRules, APathInsideItsParentIsAllowedAndEverythingElseRefusedWithItsReason) {
  // The row "d:/varazore//gameserver\\\\1区\\\\" is allowed even though its case and separators
  // differ from kParent. Its folder comes back with single backslashes and no trailing separator,
  // but keeps the caller's lower case. The "a\\b" row lists "a" before "a\\b", from the parent
  // outwards.
  const std::vector<Case> cases = {
      {kParent + "\\1区", "", {kParent + "\\1区"}},
      {kParent + "\\乗", "", {kParent + "\\乗"}},  // 乗 is 81 5C: no separator inside
      {"d:/varazore//gameserver\\\\1区\\\\", "", {"d:\\varazore\\gameserver\\1区"}},
      {kParent + "\\a\\b", "", {kParent + "\\a", kParent + "\\a\\b"}},
      {"", "拒绝删除“”：路径为空", {}},
      {"1区", "拒绝删除“1区”：它不是以盘符开头的完整路径", {}},
      {"\\VARazore\\GameServer\\1区", "拒绝删除“\\VARazore\\GameServer\\1区”：它不是以盘符开头的完整路径", {}},
      {"\\\\server\\share\\1区", "拒绝删除“\\\\server\\share\\1区”：它不是以盘符开头的完整路径", {}},
      {"D:1区", "拒绝删除“D:1区”：它不是以盘符开头的完整路径", {}},
      {"D:\\", "拒绝删除“D:\\”：它是盘符根目录", {}},
      {"D:\\\\", "拒绝删除“D:\\\\”：它是盘符根目录", {}},
      {kParent, "拒绝删除“D:\\VARazore\\GameServer”：它就是“D:\\VARazore\\GameServer”本身", {}},
      {kParent + "\\", "拒绝删除“D:\\VARazore\\GameServer\\”：它就是“D:\\VARazore\\GameServer”本身", {}},
      {"D:\\VARazore", "拒绝删除“D:\\VARazore”：它不在“D:\\VARazore\\GameServer”之内", {}},
      {"D:\\VARazore\\GameServer2\\1区", "拒绝删除“D:\\VARazore\\GameServer2\\1区”：它不在“D:\\VARazore\\GameServer”之内", {}},
      {"E:\\VARazore\\GameServer\\1区", "拒绝删除“E:\\VARazore\\GameServer\\1区”：它不在“D:\\VARazore\\GameServer”之内", {}},
      {kParent + "\\..", "拒绝删除“D:\\VARazore\\GameServer\\..”：“..”不是文件夹名，它指向另一个文件夹", {}},
      {kParent + "\\1区\\..\\..\\config", "拒绝删除“D:\\VARazore\\GameServer\\1区\\..\\..\\config”：“..”不是文件夹名，它指向另一个文件夹", {}},
      {kParent + "/../config", "拒绝删除“D:\\VARazore\\GameServer/../config”：“..”不是文件夹名，它指向另一个文件夹", {}},
      {kParent + "\\.", "拒绝删除“D:\\VARazore\\GameServer\\.”：“.”不是文件夹名，它指向另一个文件夹", {}},
      {kParent + "\\1区.", "拒绝删除“D:\\VARazore\\GameServer\\1区.”：“1区.”以.或空格结尾，Windows会把它当作另一个文件夹", {}},
      {kParent + "\\1区 ", "拒绝删除“D:\\VARazore\\GameServer\\1区 ”：“1区 ”以.或空格结尾，Windows会把它当作另一个文件夹", {}},
      {kParent + "\\a:b", "拒绝删除“D:\\VARazore\\GameServer\\a:b”：“a:b”含有文件夹名不能用的字符", {}},
      {kParent + "\\*", "拒绝删除“D:\\VARazore\\GameServer\\*”：“*”含有文件夹名不能用的字符", {}},
      {kParent + "\\con .txt", "拒绝删除“D:\\VARazore\\GameServer\\con .txt”：“con .txt”是设备名", {}},
  };
  for (const auto& c : cases) {
    // All rows share one loop, so the trace labels any failure with the path that caused it.
    SCOPED_TRACE(c.path);
    const DeletionPlan plan = PlanDeletionInside(c.path, kParent);
    EXPECT_EQ(plan.refusal, c.refusal);
    EXPECT_EQ(plan.folders, c.folders);
  }
}

TEST(DeletionRules, AParentThatIsNoFullPathRefusesEveryPath) {
  // An empty parent refuses every path. The refusal puts the parent's own reason after the 上级文件夹
  // clause.
  const DeletionPlan plan = PlanDeletionInside("D:\\1区", "");
  EXPECT_EQ(plan.refusal, "拒绝删除“D:\\1区”：上级文件夹“”不可用：路径为空");
  // A parent that holds ".." is refused the way a path would be, and its reason is quoted inside
  // the child's refusal.
  EXPECT_EQ(PlanDeletionInside("D:\\a\\..\\b", "D:\\a\\..").refusal,
            "拒绝删除“D:\\a\\..\\b”：上级文件夹“D:\\a\\..”不可用：“..”不是文件夹名，它指向另一个文件夹");
}

// With no parent, any full drive path except the root is allowed. "C:\\Games\\VARazore\\" loses
// its trailing backslash and lists "C:\\Games" and then "C:\\Games\\VARazore". "D:" without a
// backslash counts as not being a full path, not as a root.
TEST(DeletionRules, BelowADriveRootAnyFullPathButTheRootIsAllowed) {
  const std::vector<Case> cases = {
      {"D:\\VARazore", "", {"D:\\VARazore"}},
      {"C:\\Games\\VARazore\\", "", {"C:\\Games", "C:\\Games\\VARazore"}},
      {"D:\\", "拒绝删除“D:\\”：它是盘符根目录", {}},
      {"D:", "拒绝删除“D:”：它不是以盘符开头的完整路径", {}},
      {"", "拒绝删除“”：路径为空", {}},
      {"D:\\VARazore\\..", "拒绝删除“D:\\VARazore\\..”：“..”不是文件夹名，它指向另一个文件夹", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const DeletionPlan plan = PlanDeletionBelowDriveRoot(c.path);
    EXPECT_EQ(plan.refusal, c.refusal);
    EXPECT_EQ(plan.folders, c.folders);
  }
}

}  // namespace
}  // namespace velkarn
