#pragma once
// The zone database folder that database deployment creates, copies into and deletes.

#include <optional>
#include <string>
#include <string_view>

#include "settings/server_layout.h"

namespace velkarn {

// The message for a database name that names no folder of its own in the data folder.
inline constexpr const char* kUnsafeDatabaseNameMessage =
    "数据库名只能是MySQL数据目录下的一个文件夹名，不能为空，不能含有\\、/、:、*、?、\"、<、>、|，"
    "不能以.或空格结尾，不能是.、..或设备名";

// <MySqlDir>\data\<SqlDBName>, or nullopt when the name is not one usable folder name
// (FolderNameRefusal in deploy/deletion_guard_rules.h): anything else would let a deployment
// write into, or delete, the data folder itself or a folder outside it.
std::optional<std::string> DatabaseFolderPath(const ServerLayout& layout, std::string_view sqlDbName);

}  // namespace velkarn
