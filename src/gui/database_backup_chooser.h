#pragma once
// The small window in which the operator picks the backup of a zone database to restore:
// the backups newest first in a list, "恢复" and "取消".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_system.h"

namespace velkarn {

inline constexpr char kBackupChooserName[] = "选择数据库备份";

// Shows the backups of `databaseName` in a window owned by `owner` until the operator
// chooses one ("恢复" or a double click on a row) or closes it; the chosen name, nullopt
// when none was chosen.
std::optional<std::string> ChooseDatabaseBackup(platform::WindowSystem& windows, platform::Window& owner,
                                                std::string_view databaseName,
                                                const std::vector<std::string>& newestFirst);

}  // namespace velkarn
