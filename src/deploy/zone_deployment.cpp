/*
 * Deploys a zone's programs or its database by building the new content under a staging name and
 * swapping it into place. Each public entry wraps a confirm step or a run step in Recorded, which
 * writes an action record with the zone's database password kept out. Confirm steps first put back
 * what an interrupted run left, then ask the operator. Run steps check the target again, recover,
 * copy the template to the staging name, write configuration, check once more and swap. A failure
 * before the swap deletes the staged copy. DeployAllZoneDatabases fills every missing database
 * folder through the same staging path.
 */
#include "deploy/zone_deployment.h"

#include <functional>

#include "deploy/database_backup.h"
#include "deploy/folder_operations.h"
#include "deploy/folder_swap.h"
#include "operations/action_record_file.h"
#include "util/file_utils.h"
#include "zoneconfig/zone_config_writer.h"
#include "zones/zone_deployment_state.h"
#include "zones/zone_directory.h"
#include "zones/zone_listing.h"
#include "zones/zone_registry.h"
#include "zones/zone_rules.h"

namespace velkarn {
namespace {

constexpr char kDeployTitle[] = "区服部署";
constexpr char kDoneTitle[] = "部署完成";
constexpr char kWritingConfig[] = "正在部署：正在写入配置数据...";

// Ends the display, then tells the outcome: the completion text when every step was done.
OperationResult Finish(OperationHost& host, DeploymentWatch& watch, OperationResult result,
                       const char* completion) {
  // The progress display is ended before any message is shown. Callers pass an empty completion
  // text only on paths where the result has already failed.
  watch.Ended();
  if (!result.IsDone()) return Report(host, std::move(result), "部署失败");
  host.Tell({completion, kDoneTitle, NoticeKind::Information});
  return result;
}

// The first failure of two steps that both run.
OperationResult FirstFailure(OperationResult first, OperationResult second) {
  // Done then Failed(x) gives x; Failed(a) then Failed(b) gives a.
  return first.IsDone() ? std::move(second) : std::move(first);
}

// The zone directory and its names in the staging folder inside GameServer.
StagedFolder StagedZoneDirectory(const ServerLayout& layout, const std::string& dir) {
  // The staging folder is built inside the GameServer folder, the same folder that holds the zone
  // directory.
  return StageFolder(layout.GameServerFolder(), layout.GameServerFolder() + "\\" + kStagingFolderName, dir);
}

// The new programs in the staging folder: what a zone directory not yet deployed holds
// (the operator's own files stay, as they did when the template was copied over them),
// then the template over it.
OperationResult StageProgramFiles(const std::string& source, const StagedFolder& staged, bool deployed) {
  // A link or file where the staging folder belongs stops the copy before anything is written into
  // it.
  OperationResult usable = CheckStagingFolder(staged);
  if (!usable.IsDone()) return usable;
  // A missing template fails before anything is copied.
  if (!IsExistingFolder(source)) return CopyTemplate(source, staged.fresh);
  // For a zone that is not yet deployed, its existing directory is copied first and the template
  // is laid over it. Files the template doesn't replace survive. On a redeployment only the
  // template is staged, so the old directory's other files do not carry over.
  if (!deployed && IsExistingFolder(staged.target)) {
    OperationResult kept = CopyTemplate(staged.target, staged.fresh);
    if (!kept.IsDone()) return kept;
  }
  return CopyTemplate(source, staged.fresh);
}

// Stops a deployment before its swap: its staged copy is deleted, the old folder stays.
OperationResult Dropped(const StagedFolder& staged, OperationResult result) {
  // The result passes through unchanged; only the staged copy (and an empty staging folder) is
  // deleted, and the target is not touched.
  DropFreshFolder(staged);
  return result;
}

}  // namespace

int DeploymentPercent(std::int64_t sourceSize, std::int64_t targetSize) {
  // An unknown size (0 or -1) gives 0. Example: source 200, target 50 gives 25; a target of 250 is
  // capped at 100.
  if (sourceSize <= 0 || targetSize <= 0) return 0;
  if (targetSize >= sourceSize) return 100;
  return static_cast<int>(targetSize * 100 / sourceSize);
}

std::string ProgramTemplateFolder(const ServerLayout& layout) { return layout.ToolFolder() + "\\模板"; }
std::string DatabaseTemplateFolder(const ServerLayout& layout) { return layout.ToolFolder() + "\\数据库"; }

std::optional<ZoneDeploymentTarget> FindDeploymentTarget(const ServerLayout& layout, std::string_view section,
                                                         int databaseBackupsKept, OperationResult& refusal) {
  // FindZone fills `refusal` when the section has no zone. The target carries SqlDBName as the
  // registry holds it now.
  const auto zone = FindZone(layout, section, refusal);
  if (!zone) return std::nullopt;
  return ZoneDeploymentTarget{zone->Target(), zone->record.sqlDbName, databaseBackupsKept};
}

OperationResult RecoverZoneDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target) {
  const auto directory = ZoneDirectoryPath(layout.serverRoot, target.zone.dir);
  // An unusable directory name is refused before any staged path is built from it.
  if (!directory) return OperationResult::Refused(kUnsafeDirMessage);
  return RecoverStagedFolder(StagedZoneDirectory(layout, target.zone.dir));
}

OperationResult RecoverZoneDatabaseDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target) {
  const auto folder = ZoneDatabasePath(layout.mySqlDir, target.databaseName);
  // Same guard for the database name before its staged paths are built.
  if (!folder) return OperationResult::Refused(kUnsafeDatabaseNameMessage);
  return RecoverStagedFolder(StagedZoneDatabase(layout, target.databaseName));
}

namespace {

OperationResult ConfirmProgramDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                         OperationHost& host) {
  const auto directory = ZoneDirectoryPath(layout.serverRoot, target.zone.dir);
  if (!directory) return Report(host, OperationResult::Refused(kUnsafeDirMessage));
  // Recovery runs before the existence test, so a directory that an interrupted run renamed aside
  // is back in place before it is reported as not created.
  OperationResult recovered = RecoverZoneDeployment(layout, target);
  if (!recovered.IsDone()) return Report(host, std::move(recovered));
  if (WhatIsAt(*directory) == PathKind::Nothing) {
    return Report(host, OperationResult::Refused("该区目录未创建，请创建好目录再试！目录名：" + target.zone.dir));
  }
  OperationResult usable = CheckDeploymentFolder(*directory);
  if (!usable.IsDone()) return Report(host, std::move(usable));
  // The question is asked only when the disk shows the zone deployed. Declining yields a refusal
  // with an empty reason, which is not reported.
  if (IsZoneProgramDeployed(layout, target.zone.dir) && !host.Ask({"该区已经部署，是否重新部署该区服？", kDeployTitle})) {
    return OperationResult::Refused("");
  }
  return OperationResult::Done();
}

OperationResult DeployProgramFiles(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                   ZoneConfigOptions& options, OperationHost& host, DeploymentWatch& watch) {
  const auto directory = ZoneDirectoryPath(layout.serverRoot, target.zone.dir);
  // The watch starts before the checks, so every later return goes through Finish, which ends it.
  if (!directory) return Report(host, OperationResult::Refused(kUnsafeDirMessage));
  const std::string source = ProgramTemplateFolder(layout);
  const StagedFolder staged = StagedZoneDirectory(layout, target.zone.dir);
  watch.Started({MeasureFolder(source + "\\"), staged.fresh});

  OperationResult usable = CheckDeploymentFolder(*directory);
  // Recovery runs only after the target passes its check, so nothing is renamed through a junction
  // or link.
  if (usable.IsDone()) usable = RecoverStagedFolder(staged);
  if (!usable.IsDone()) return Finish(host, watch, std::move(usable), "");
  // Read after recovery, so it reflects the directory as recovery left it.
  const bool deployed = IsZoneProgramDeployed(layout, target.zone.dir);
  host.AppendProgressLine("正在部署：创建ACCSERVER帐号服务器...");
  OperationResult copied = StageProgramFiles(source, staged, deployed);
  if (!copied.IsDone()) return Finish(host, watch, Dropped(staged, std::move(copied)), "");
  host.AppendProgressLine("正在部署：创建MSGSERVER游戏服务器...");
  host.AppendProgressLine(kWritingConfig);
  // Configuration is written into the staged copy, so a failed write leaves the live zone
  // directory untouched.
  OperationResult written = WriteZoneConfigForPackageInto(layout, target.zone, staged.fresh, options, host);
  if (!written.IsDone()) return Finish(host, watch, Dropped(staged, std::move(written)), "");
  if (deployed) host.AppendProgressLine("正在部署：清除旧文件...");
  // A link or file that took the zone directory's place since the start is not replaced.
  usable = CheckDeploymentFolder(*directory);
  if (!usable.IsDone()) return Finish(host, watch, Dropped(staged, std::move(usable)), "");
  // A swap failure is reported by Finish. Per the swap's rules, the old content is renamed back,
  // or a leftover is named for the next run.
  return Finish(host, watch, SwapInFreshFolder(staged), "服务器部署完成！");
}

OperationResult ConfirmDatabaseDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                          OperationHost& host) {
  const auto folder = ZoneDatabasePath(layout.mySqlDir, target.databaseName);
  if (!folder) return Report(host, OperationResult::Refused(kUnsafeDatabaseNameMessage));
  // As with programs, recovery is tried only when the folder check passes.
  OperationResult usable = CheckDeploymentFolder(*folder);
  if (usable.IsDone()) usable = RecoverZoneDatabaseDeployment(layout, target);
  if (!usable.IsDone()) return Report(host, std::move(usable));
  // A missing folder needs no questions; the deployment will create it.
  if (!IsExistingFolder(*folder)) return OperationResult::Done();
  // Declining either question stops the deployment with an empty, unreported reason; the second
  // question is asked only after a yes to the first.
  if (!host.Ask({"该区数据库已经部署，是否重新部署该区服？", kDeployTitle}) ||
      !host.Ask({"系统检测 你已部署" + target.databaseName + "是否重新部署该区服？", "数据库部署"})) {
    return OperationResult::Refused("");
  }
  return OperationResult::Done();
}

OperationResult DeployDatabaseFiles(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                    ZoneConfigOptions& options, OperationHost& host, DeploymentWatch& watch) {
  const auto folder = ZoneDatabasePath(layout.mySqlDir, target.databaseName);
  if (!folder) return Report(host, OperationResult::Refused(kUnsafeDatabaseNameMessage));
  const std::string source = DatabaseTemplateFolder(layout);
  const StagedFolder staged = StagedZoneDatabase(layout, target.databaseName);
  // Started before any check so that Finish always ends the display.
  watch.Started({MeasureFolder(source + "\\"), staged.fresh});

  OperationResult usable = CheckDeploymentFolder(*folder);
  if (usable.IsDone()) usable = RecoverStagedFolder(staged);
  if (!usable.IsDone()) return Finish(host, watch, std::move(usable), "");
  const bool replacing = IsExistingFolder(*folder);
  // An existing database is backed up before anything is staged. A failed backup returns before
  // the staging folder is touched, which is why the reason can say nothing changed.
  if (replacing) {
    host.AppendProgressLine("正在部署：备份数据库...");
    OperationResult saved = CopyDatabaseAside(layout, target.databaseName,
                                              {CurrentDatabaseBackupStamp(), target.databaseBackupsKept}, host);
    if (!saved.IsDone()) {
      saved.reason = "数据库未能备份，没有重新部署，数据库未改动：" + saved.reason;
      return Finish(host, watch, std::move(saved), "");
    }
  }
  host.AppendProgressLine("正在部署：创建数据库...");
  OperationResult copied = CheckStagingFolder(staged);
  // Copying starts only when the staging folder is usable; either failure drops the staged copy.
  if (copied.IsDone()) copied = CopyTemplate(source, staged.fresh);
  if (!copied.IsDone()) return Finish(host, watch, Dropped(staged, std::move(copied)), "");
  if (replacing) host.AppendProgressLine("正在部署：清除数据库旧文件...");
  // Checked again just before the swap, in case a link or file replaced the folder during the
  // copy.
  usable = CheckDeploymentFolder(*folder);
  if (!usable.IsDone()) return Finish(host, watch, Dropped(staged, std::move(usable)), "");
  OperationResult swapped = SwapInFreshFolder(staged);
  if (!swapped.IsDone()) return Finish(host, watch, std::move(swapped), "");
  host.AppendProgressLine(kWritingConfig);
  // Unlike the program path, configuration is written after the swap. A failed write leaves the
  // new database in place and still reports the failure.
  OperationResult written = WriteZoneConfigForPackage(layout, target.zone, options, host);
  return Finish(host, watch, std::move(written), "数据库部署完成！");
}

// A deployment's line: the confirmation's when it stops the deployment, the work's
// otherwise; the zone's database password never reaches it.
OperationResult Recorded(RecordedActionKind kind, const ServerLayout& layout, const ZoneDeploymentTarget& target,
                         const std::function<OperationResult()>& step, bool onlyWhenStopped) {
  RecordedAction recorded(kind, target.zone.section);
  // The password is read from the registry before the step runs, so it is kept out of the record
  // even if the step changes the registry.
  recorded.KeepOut(ZoneRegistry(layout).ReadZoneKey(target.zone.section, "SqlDBPass"));
  OperationResult result = step();
  // Confirm steps pass true and leave a record only when they stop the deployment, an operator's
  // decline included. Run steps always leave one.
  return onlyWhenStopped && result.IsDone() ? result : recorded.Finish(std::move(result));
}

}  // namespace

OperationResult ConfirmZoneDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                      OperationHost& host) {
  return Recorded(RecordedActionKind::Deploy, layout, target,
                  [&] { return ConfirmProgramDeployment(layout, target, host); }, true);
}

OperationResult RunZoneDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                  ZoneConfigOptions& options, OperationHost& host, DeploymentWatch& watch) {
  return Recorded(RecordedActionKind::Deploy, layout, target,
                  [&] { return DeployProgramFiles(layout, target, options, host, watch); }, false);
}

OperationResult ConfirmZoneDatabaseDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                              OperationHost& host) {
  return Recorded(RecordedActionKind::DeployDatabase, layout, target,
                  [&] { return ConfirmDatabaseDeployment(layout, target, host); }, true);
}

OperationResult RunZoneDatabaseDeployment(const ServerLayout& layout, const ZoneDeploymentTarget& target,
                                          ZoneConfigOptions& options, OperationHost& host, DeploymentWatch& watch) {
  return Recorded(RecordedActionKind::DeployDatabase, layout, target,
                  [&] { return DeployDatabaseFiles(layout, target, options, host, watch); }, false);
}

OperationResult DeployAllZoneDatabases(const ServerLayout& layout, OperationHost& host) {
  const std::string source = DatabaseTemplateFolder(layout);
  // One snapshot serves the whole loop, so sections and passwords stay as they were when the loop
  // began.
  const ProfileSnapshot registry = ZoneRegistry(layout).Snapshot();
  OperationResult outcome = OperationResult::Done();
  std::string completion = "操作完成";
  for (const std::string& section : registry.SectionNames()) {
    const ZoneRecord record = RecordFromSnapshot(registry, section);
    const std::string& name = record.sqlDbName;
    const auto recordZone = [&](const OperationResult& result) {
      RecordedAction recorded(RecordedActionKind::DeployDatabase, section);
      recorded.KeepOut(record.sqlDbPass);
      recorded.Finish(result);
    };
    // An empty name stands for the data folder itself, which exists: nothing to copy.
    const std::string folder = layout.mySqlDir + "\\data\\" + name;
    const StagedFolder staged = StagedZoneDatabase(layout, name);
    // Only names that pass the name check are recovered. An unusable name skips recovery and is
    // refused below only when its folder is missing.
    if (ZoneDatabasePath(layout.mySqlDir, name)) {
      // A database that a run cut short renamed aside is back before it is looked for.
      OperationResult recovered = RecoverStagedFolder(staged);
      if (!recovered.IsDone()) {
        host.AppendProgressLine("未部署数据库“" + name + "”：" + recovered.reason + recovered.path);
        recordZone(recovered);
        // A failed recovery is recorded and kept as the first failure, and the loop moves on to
        // the next zone.
        outcome = FirstFailure(std::move(outcome), std::move(recovered));
        continue;
      }
    }
    const PathKind present = WhatIsAt(folder);
    // An existing database folder is skipped without a line or a record.
    if (present == PathKind::Folder) continue;
    if (present != PathKind::Nothing) {
      // Used only for its reason text. A link or file here counts as a skip that goes into the
      // completion text, not as a failure.
      const OperationResult unusable = CheckDeploymentFolder(folder);
      const std::string skipped = "跳过数据库“" + name + "”：" + unusable.reason;
      host.AppendProgressLine(skipped);
      recordZone(unusable);
      completion += "\r\n" + skipped;
      continue;
    }
    if (!ZoneDatabasePath(layout.mySqlDir, name)) {
      host.AppendProgressLine("未部署数据库“" + name + "”：" + kUnsafeDatabaseNameMessage);
      recordZone(OperationResult::Refused(kUnsafeDatabaseNameMessage));
      outcome = FirstFailure(std::move(outcome), OperationResult::Refused(kUnsafeDatabaseNameMessage));
      continue;
    }
    host.AppendProgressLine("正在部署数据库：" + name);
    OperationResult copied = CheckStagingFolder(staged);
    if (copied.IsDone()) copied = CopyTemplate(source, staged.fresh);
    // A failed copy drops the staged copy instead of swapping. Either result is recorded and
    // folded into the first failure.
    OperationResult deployed = copied.IsDone() ? SwapInFreshFolder(staged) : Dropped(staged, copied);
    recordZone(deployed);
    outcome = FirstFailure(std::move(outcome), std::move(deployed));
  }
  // Any failure is reported under "部署失败", and then the completion text with its skip lines is not
  // shown.
  if (!outcome.IsDone()) return Report(host, std::move(outcome), "部署失败");
  host.Tell({completion, "", NoticeKind::Plain});
  return outcome;
}

}  // namespace velkarn
