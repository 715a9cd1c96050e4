/*
 * The velkarnctl db commands back up, restore and list one zone's database, found from its section
 * through the zone listing. Backup and restore run only while the deployment turn is held, so they
 * never overlap a deployment. Listing first moves older backups left in the MySQL folder and then
 * marks those beyond the kept count. Each command prints one JSON result that names the section.
 */
#include <array>
#include <optional>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "deploy/database_backup.h"
#include "deploy/database_backup_move.h"
#include "deploy/deployment_gate.h"
#include "zones/zone_listing.h"

namespace velkarn::ctl {
namespace {

// The SqlDBName of the zone of that section, or the refusal in `refusal`.
std::optional<std::string> DatabaseOf(const CtlContext& context, const std::string& section,
                                      OperationResult& refusal) {
  // When the section names no zone, FindZone fills refusal, and callers return that refusal as the
  // command's result.
  const auto zone = FindZone(context.Layout(), section, refusal);
  if (!zone) return std::nullopt;
  return zone->record.sqlDbName;
}

DatabaseBackupOptions OptionsOf(const CtlContext& context) {
  // Each call takes a fresh stamp and reads the kept count from the settings text, so backup and
  // restore follow the same keeping rule.
  return {CurrentDatabaseBackupStamp(), DatabaseBackupsKeptFromText(context.settings.databaseBackupsKept)};
}

// Runs `action` on the zone's database with the deployment turn held, as the console's
// backups do, so none runs beside a deployment.
template <typename Action>
OperationResult OnZoneDatabase(const CtlContext& context, const std::string& section, Action action) {
  // The turn is taken before the zone lookup. When it can't be had, the command is refused with
  // the running-deployment text and the database is never looked up.
  const auto turn = TakeDeploymentTurn();
  if (!turn) return OperationResult::Refused(kDeploymentRunningText);
  OperationResult refusal;
  const auto database = DatabaseOf(context, section, refusal);
  if (!database) return refusal;
  return action(*database);
}

int BackupCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  std::string backup;
  // backup is filled through the out pointer and is added to the payload only when the result is
  // done.
  const OperationResult result = OnZoneDatabase(context, positionals[0], [&](const std::string& database) {
    return BackUpZoneDatabase(context.Layout(), database, OptionsOf(context), host, &backup);
  });
  Json payload = {{"section", JsonText(positionals[0])}};
  if (result.IsDone()) payload["backup"] = JsonText(backup);
  return FinishCommand(context.out, result, host, std::move(payload));
}

int RestoreCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  const OperationResult result = OnZoneDatabase(context, positionals[0], [&](const std::string& database) {
    return RestoreZoneDatabase(context.Layout(), database, positionals[1], OptionsOf(context), host);
  });
  return FinishCommand(context.out, result, host,
                       {{"section", JsonText(positionals[0])}, {"backup", JsonText(positionals[1])}});
}

// The zone's backups newest first, after moving those earlier versions left in the MySQL
// folder; those beyond the kept count are marked "old" (never deleted).
int BackupsCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  OperationResult result;
  const auto database = DatabaseOf(context, positionals[0], result);
  // The move runs only when the zone was found, and its outcome becomes the command's result; the
  // listing below happens whatever the move gave.
  if (database) result = Report(host, MoveOldDatabaseBackups(context.Layout(), host).result, "数据库备份");
  Json list = Json::array();
  const int kept = DatabaseBackupsKeptFromText(context.settings.databaseBackupsKept);
  if (database) {
    const std::vector<std::string> backups = ListDatabaseBackups(context.Layout(), *database);
    // The index counts from the newest backup, so with a kept count of 3, entries 0 to 2 are
    // current and entry 3 onward is marked old.
    for (std::size_t i = 0; i < backups.size(); ++i) {
      list.push_back({{"name", JsonText(backups[i])},
                      {"path", JsonText(DatabaseBackupFolder(context.Layout()) + "\\" + backups[i])},
                      {"old", i >= static_cast<std::size_t>(kept)}});
    }
  }
  // For an unknown section the refusal still comes with an empty database name, the kept count and
  // an empty list.
  return FinishCommand(context.out, result, host,
                       {{"section", JsonText(positionals[0])},
                        {"database", JsonText(database.value_or(""))},
                        {"kept", kept},
                        {"backups", std::move(list)}});
}

const std::array<Command, 3> kCommands = {{
    {{"db", "backup"}, "<区号>", "备份该区数据库：把 MySQL 数据目录下的数据库文件夹复制到备份文件夹 DatabaseBackupDir（MySQL 运行时拒绝）",
     1, {}, {}, BackupCommand},
    {{"db", "restore"}, "<区号> <备份名>", "恢复该区数据库：先备份当前数据库，再用该区的一个备份替换它（MySQL 运行时拒绝）",
     2, {}, {}, RestoreCommand},
    {{"db", "backups"}, "<区号>", "列出该区数据库的备份（最新的在前），超出 DatabaseBackupsKept 的标为 old，不会删除",
     1, {}, {}, BackupsCommand},
}};

}  // namespace

std::span<const Command> DbCommands() { return kCommands; }

}  // namespace velkarn::ctl
