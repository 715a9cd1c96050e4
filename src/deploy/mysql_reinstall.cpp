/*
 * Reinstalls the shared MySQL server in one pass through ReinstallMySql. It refuses when MYSQL.dat
 * is missing or the backup folder lies inside the MySQL folder, then moves old backups out, stops
 * MySQL, deletes its folder, unpacks the package and starts MySQL again. The helpers only guard
 * the deletion and build the notes line that names the zone databases being deleted. Once the
 * backups have been moved, every later step runs even after an earlier one fails. The first
 * failure is the result returned.
 */
#include "deploy/mysql_reinstall.h"

#include <algorithm>
#include <string>
#include <vector>

#include "deploy/database_backup_folder.h"
#include "deploy/database_backup_move.h"
#include "deploy/deletion_guard.h"
#include "operations/file_failure.h"
#include "operations/forwarding_host.h"
#include "packages/zip_extraction.h"
#include "process/server_services.h"
#include "util/file_utils.h"
#include "util/gbk_text.h"
#include "util/text_rules.h"
#include "zones/zone_listing.h"

namespace velkarn {
namespace {

constexpr char kUnpackFolder[] = "D:\\";
constexpr char kReinstallTitle[] = "重装MySql";

// Whether the MySQL folder may be deleted: a real folder strictly below a drive root that
// doesn't hold the server root.
OperationResult CheckMySqlFolderDeletable(const ServerLayout& layout) {
  // The general check runs first; its result is returned unchanged when the server-root test below
  // passes.
  OperationResult check = CheckDeletableBelowDriveRoot(layout.mySqlDir);
  if (!check.IsDone()) return check;
  // The server-root test passes only when the server root lies inside the MySQL folder, so
  // deleting the folder would take the server root with it, as the refusal text says.
  if (CheckDeletionPath(layout.serverRoot, layout.mySqlDir).IsDone()) {
    return OperationResult::Refused("拒绝删除“" + layout.mySqlDir + "”：服务端根目录在它里面");
  }
  return check;
}

// The zone databases that DirSet.ini names and that are deployed, each once.
std::vector<std::string> ZoneDatabasesInMySql(const ServerLayout& layout) {
  std::vector<std::string> names;
  for (const ZoneRow& row : ListZones(layout)) {
    // Zones whose database isn't deployed are left out, so the notice names only databases the
    // deletion really removes.
    if (!row.databaseDeployed) continue;
    const std::string& name = row.record.sqlDbName;
    const auto same = [&name](const std::string& listed) { return EqualsIgnoringAsciiCase(listed, name); };
    // Names are compared ignoring ASCII case, and the first spelling seen is kept: "Zone1" and
    // later "ZONE1" give the single entry "Zone1".
    if (std::none_of(names.begin(), names.end(), same)) names.push_back(name);
  }
  return names;
}

// The notes line that says what the reinstallation deletes and what it keeps.
std::string DeletionNotice(const ServerLayout& layout) {
  const std::vector<std::string> databases = ZoneDatabasesInMySql(layout);
  // With databases a and b, this reads "其中有2个区数据库：a、b"; with none, the fixed text is used instead.
  const std::string inside = databases.empty() ? "其中没有区数据库"
                                               : "其中有" + std::to_string(databases.size()) +
                                                     "个区数据库：" + JoinTexts(databases, "、");
  return " 重装将删除 " + layout.mySqlDir + "，" + inside + "（数据库备份在 " + DatabaseBackupFolder(layout) +
         "，不会删除）";
}

}  // namespace

OperationResult ReinstallMySql(const ServerLayout& layout, OperationHost& host) {
  const std::string package = layout.serverRoot + "\\MYSQL.dat";
  // A missing package is refused before anything is stopped, moved or deleted, and the operator is
  // told in a plain notice.
  if (!FileExists(package)) {
    const std::string text = "找不到部署的 MYSQL.dat\r\n\r\n\r\n请重新安装服务器架构！！！";
    host.Tell({text, "提示：", NoticeKind::Plain});
    return OperationResult::Refused(text);
  }
  const std::string backups = DatabaseBackupFolder(layout);
  // Refused before any backup is moved, because the deletion would otherwise remove the backup
  // folder along with the MySQL folder.
  if (FolderLiesWithin(backups, layout.mySqlDir)) {
    return Report(host,
                  OperationResult::Refused("数据库备份文件夹“" + backups + "”在MySQL文件夹“" + layout.mySqlDir +
                                           "”里，重装会把备份一起删除。请把设置 DatabaseBackupDir 改为MySQL文件夹以外的文件夹后再重装。"),
                  kReinstallTitle);
  }
  host.ShowNotes(true);
  MovedDatabaseBackups gathered = MoveOldDatabaseBackups(layout, host);
  // A failed move hides the notes box again. The reason is prefixed to say nothing was reinstalled
  // or deleted, which holds because no deletion has run yet.
  if (!gathered.result.IsDone()) {
    host.ShowNotes(false);
    gathered.result.reason = "没有重装，什么也没有删除。" + gathered.result.reason;
    return Report(host, std::move(gathered.result), kReinstallTitle);
  }
  // The notice is built before the stop and the deletion, so it lists the databases that are still
  // on the disk.
  host.AppendProgressLine(DeletionNotice(layout));
  host.AppendProgressLine(" SQL停止中...");
  // The stop's result is not used; a fixed five-second pause is all that separates it from the
  // deletion.
  StopMySql(host);
  host.Pause(5000);

  host.AppendProgressLine(" SQL删除中...");
  OperationResult outcome = CheckMySqlFolderDeletable(layout);
  // The folder is deleted only when the check passed. A partial deletion becomes a failure that
  // names the folder, and the unpack still goes over whatever remains.
  if (outcome.IsDone() && !RemoveDirectoryTree(layout.mySqlDir)) {
    outcome = FileFailure("MySQL文件夹未能删除干净，MYSQL.dat 将解压在剩下的文件上", layout.mySqlDir);
  }
  // A refused or failed deletion is told right away but does not end the reinstallation. Because
  // outcome now holds the failure, the unpack and start results below can't replace it.
  if (!outcome.IsDone()) {
    host.AppendProgressLine(" " + outcome.reason);
    Report(host, outcome, kReinstallTitle);
  }
  host.Pause(3000);

  host.AppendProgressLine(" 重新架构数据库文件...");
  WithoutProgress quiet(host);
  const OperationResult unpacked = ExtractZipArchive(package, kUnpackFolder, quiet).result;
  // The unpack's result counts only when the deletion step was done, so the first failure is kept.
  if (outcome.IsDone()) outcome = unpacked;

  host.AppendProgressLine(" 正在安装数据库服务...");
  const OperationResult started = StartMySql(layout, host);
  // Same rule for the start: MySQL is started even after an earlier failure.
  if (outcome.IsDone()) outcome = started;
  host.AppendProgressLine(" 正在启动数据库...");
  host.Pause(4000);
  // The host is told the running state read after the pause, whether or not the start reported
  // success.
  host.SharedServerChanged(SharedServer::MySql, MySqlRunning());
  host.Pause(1000);

  host.AppendProgressLine(" 重装数据库完成...");
  host.Pause(3000);
  host.ShowNotes(false);
  // Unpack and start failures are returned here without being reported; only a deletion failure
  // was told to the operator above.
  return outcome;
}

}  // namespace velkarn
