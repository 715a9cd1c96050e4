// Which folders a deployment may delete, by their names alone.

#include "deploy/deletion_guard.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(DeletionPath, OnlyAFolderStrictlyInsideItsParentMayBeDeleted) {
  struct Case {
    const char* path;
    const char* parent;
    bool allowed;
  };
  const Case cases[] = {
      {"D:\\VARazore\\GameServer\\1区", "D:\\VARazore\\GameServer", true},
      {"d:\\varazore\\gameserver\\1区\\", "D:\\VARazore\\GameServer\\", true},
      {"D:\\\\VARazore\\GameServer\\\\1区", "D:\\VARazore\\GameServer", true},  // runs of "\"
      {"D:\\VARazore", "D:\\", true},
      {"D:\\VARazore\\GameServer", "D:\\VARazore\\GameServer", false},  // the parent itself
      {"D:\\VARazore\\GameServer\\", "D:\\VARazore\\GameServer", false},
      {"D:\\", "D:\\", false},                                          // a drive root
      {"D:", "D:\\", false},
      {"", "D:\\VARazore\\GameServer", false},                           // no name at all
      {"D:\\VARazore\\GameServer\\..", "D:\\VARazore\\GameServer", false},
      {"D:\\VARazore\\GameServer\\..\\..\\Windows", "D:\\VARazore\\GameServer", false},
      {"D:\\VARazore\\GameServer\\.", "D:\\VARazore\\GameServer", false},
      {"D:\\VARazore\\GameServer\\1区.", "D:\\VARazore\\GameServer", false},  // the same folder as "1区"
      {"D:\\VARazore\\GameServerX\\1区", "D:\\VARazore\\GameServer", false},
      {"C:\\VARazore\\GameServer\\1区", "D:\\VARazore\\GameServer", false},
      {"VARazore\\GameServer\\1区", "VARazore\\GameServer", false},      // not a full path
      {"\\\\server\\share\\1区", "\\\\server\\share", false},
      {"D:VARazore\\1区", "D:VARazore", false},                          // relative to the drive
      {"D:\\MySQL\\data\\top1", "D:\\MySQL\\data", true},
      {"D:\\MySQL\\data", "D:\\MySQL\\data", false},                     // an empty database name
  };
  for (const Case& c : cases) {
    const OperationResult result = CheckDeletionPath(c.path, c.parent);
    EXPECT_EQ(result.IsDone(), c.allowed) << c.path << " in " << c.parent << ": " << result.reason;
    if (!c.allowed) {
      EXPECT_TRUE(result.reason.starts_with("拒绝删除“")) << result.reason;
    }
  }
}

}  // namespace
}  // namespace velkarn
