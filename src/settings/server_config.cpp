/*
 * Reads and writes two parts of the server root's Config.ini through ProfileFile: the package
 * label and the start intervals. Each call opens the file afresh, and a failed write becomes a
 * FileFailure that names the path.
 */
#include "settings/server_config.h"

#include "operations/file_failure.h"
#include "util/file_utils.h"
#include "util/profile_file.h"

namespace velkarn {

std::string ReadPackageLabel(const ServerLayout& layout) {
  return ProfileFile(layout.ServerConfigPath()).Read("Eail_bak", "biaoshi");
}

OperationResult SavePackageLabel(const ServerLayout& layout, std::string_view label) {
  const ProfileFile file(layout.ServerConfigPath());
  if (!file.Write("Eail_bak", "biaoshi", label)) return FileFailure("无法写入文件", file.Path());
  return OperationResult::Done();
}

StartIntervals ReadStartIntervals(const ServerLayout& layout) {
  const ProfileFile file(layout.ServerConfigPath());
  return {file.Read("Time", "Run_time"), file.Read("Time", "Run_time1")};
}

OperationResult SaveStartIntervals(const ServerLayout& layout, const StartIntervals& intervals) {
  // The folder check comes first, so a missing folder returns Done without any write being tried.
  if (!DirectoryExists(layout.ConfigFolder())) return OperationResult::Done();
  const ProfileFile file(layout.ServerConfigPath());
  const std::pair<std::string_view, std::string_view> keys[] = {
      {"Run_time", intervals.programSeconds}, {"Run_time1", intervals.zoneSeconds}};
  // Both keys go out in one WriteKeys call.
  if (!file.WriteKeys("Time", keys)) return FileFailure("无法写入文件", file.Path());
  return OperationResult::Done();
}

}  // namespace velkarn
