/*
 * Runs deployments, database backups and restores from the zone list and the deploy menu. Each
 * action first takes the deployment turn; zone actions also look up the zone's current target and
 * hold the zone in BusyZones. Architecture installs and zone deployments run on one worker thread
 * through a WorkerThreadHost. Copying all databases, backups and restores run on the window
 * thread. As a DeploymentWatch, the page gets Started and Ended from the worker and moves them to
 * the window thread, where a one-second timer measures the target folder to drive the bar.
 * NotesHost sends lines to the notes box, and StepLabelHost sends them to the step label.
 */
#include "gui/deployment_page.h"

#include "deploy/architecture_install.h"
#include "deploy/database_backup.h"
#include "gui/database_backup_chooser.h"
#include "deploy/database_backup_move.h"
#include "deploy/folder_operations.h"
#include "operations/forwarding_host.h"
#include "gui/consistency_report.h"

namespace velkarn {
namespace {

constexpr int kTickMs = 1000;

}  // namespace

// The notes box shows an installation's lines, appearing with the first one; the shared
// servers' states go where the process controls show them.
class DeploymentPage::NotesHost final : public ForwardingHost {
 public:
  NotesHost(OperationHost& boxes, const DeploymentPageLinks& links) : ForwardingHost(boxes), links_(links) {}
  void AppendProgressLine(std::string_view line) override {
    // The notes box is shown on every line, so it appears with the first one.
    links_.zoneList.ShowNotes(true);
    Inner().AppendProgressLine(line);
  }
  void SharedServerChanged(SharedServer server, bool running) override {
    // Changes are dropped when no display is linked.
    if (links_.showSharedServer) links_.showSharedServer(server, running);
  }

 private:
  const DeploymentPageLinks& links_;
};

// The step label shows the newest line of a deployment.
class DeploymentPage::StepLabelHost final : public ForwardingHost {
 public:
  StepLabelHost(OperationHost& boxes, platform::Label& step) : ForwardingHost(boxes), step_(step) {}
  // Replaces the label text and does not pass the line to the inner host, so only the newest line
  // shows.
  void AppendProgressLine(std::string_view line) override { step_.SetText(line); }

 private:
  platform::Label& step_;
};

// Members start in declaration order. frame, bar and the labels come before links_, so they must
// read the parameter `links`, not links_. The two hosts need notesBoxes_ and boxes_, which are
// declared before them.
DeploymentPage::DeploymentPage(DeploymentPageLinks links)
    : frame(links.consolePage.AddGroupBox({"外形框_部署进度", "部署进度", {6, 262, 340, 110}})),
      bar(frame.AddProgressBar({"部署进度条", "", {12, 50, 262, 20}})),
      stepLabel(frame.AddLabel({"标签_进度状态", "正在部署..", {12, 20, 316, 24}})),
      percentLabel(frame.AddLabel({"透明标签_进度条位置", "0%", {282, 48, 46, 24}})),
      links_(std::move(links)),
      notesBoxes_(links_.windows, &links_.mainWindow, &links_.zoneList.Notes()),
      boxes_(links_.windows, &links_.mainWindow),
      notesHost_(std::make_unique<NotesHost>(notesBoxes_, links_)),
      stepHost_(std::make_unique<StepLabelHost>(boxes_, stepLabel)) {
  frame.AddLabel({"部署状态1", "请耐心等待......", {12, 78, 200, 24}});
  // Hidden at first, which also shows the control the frame covers.
  ShowFrame(false);
  bar.SetRange(0, 100);
  // Menu items with no architecture package are ignored in InstallArchitecture.
  links_.deployMenu.onChoose = [this](const std::string& item) { InstallArchitecture(item); };
}

DeploymentPage::~DeploymentPage() {
  // The host is released first and the thread joined next, so a running worker ends before the
  // members it uses are destroyed.
  if (workerHost_) workerHost_->Release();
  if (worker_.joinable()) worker_.join();
}

std::optional<DeploymentTurn> DeploymentPage::TakeTurn() {
  auto turn = TakeDeploymentTurn();
  // When another action holds the turn, the box says so and nullopt is returned.
  if (!turn) stepHost_->Tell({kDeploymentRunningText, "部署", NoticeKind::Error});
  return turn;
}

std::optional<ZoneDeploymentTarget> DeploymentPage::TargetOf(const CurrentZone& zone) const {
  OperationResult refusal;
  // Looks up the section in the layout as it stands now; on failure `refusal` is filled and
  // reported.
  auto target = FindDeploymentTarget(links_.settings.Layout(), zone.sectionName,
                                     DatabaseBackupsKeptFromText(links_.settings.databaseBackupsKept), refusal);
  if (!target) Report(*stepHost_, refusal);
  return target;
}

void DeploymentPage::StartWorker(DeploymentTurn turn, OperationHost& windowHost,
                                 std::function<void(OperationHost&)> work) {
  // Assigning to a joinable std::thread calls std::terminate, so the previous worker is joined
  // first. That worker gave up its turn, since this call got one, so it has ended or is ending.
  if (worker_.joinable()) worker_.join();
  // Replaced only after the join, so the old worker never sees its host change.
  workerHost_ = std::make_unique<WorkerThreadHost>(links_.windows, windowHost);
  // The turn moves into the lambda and stays held until the worker's function object is destroyed
  // at the end of the thread.
  worker_ = std::thread([this, turn = std::move(turn), work = std::move(work)] { work(*workerHost_); });
}

void DeploymentPage::InstallArchitecture(const std::string& menuItem) {
  const auto package = FindArchitecturePackage(menuItem);
  // An unknown menu item returns before taking the turn.
  if (!package) return;
  auto turn = TakeTurn();
  if (!turn) return;
  const ArchitectureInstall install{links_.settings.Layout(), *package, links_.settings.manifestAddress,
                                    links_.settings.manifestPublicKey};
  // Preparation runs on the window thread. On failure the notes box is hidden, and the turn is
  // given back when `turn` leaves scope.
  if (!PrepareArchitectureInstall(install, *notesHost_).IsDone()) {
    links_.zoneList.ShowNotes(false);
    return;
  }
  StartWorker(std::move(*turn), *notesHost_, [this, install](OperationHost& host) {
    RunArchitectureInstaller(install, host);
    // The worker must not touch controls, so hiding the notes box and refreshing the list are done
    // on the window thread, and the worker waits for them.
    workerHost_->RunOnWindowThreadAndWait([this] {
      links_.zoneList.ShowNotes(false);
      links_.zoneList.RefreshZoneList();
    });
  });
}

void DeploymentPage::DeployZone(const CurrentZone& zone) {
  // DeployZone and DeployZoneDatabase differ only in the confirm and run functions they pass.
  DeployCurrentZone(zone, ConfirmZoneDeployment, RunZoneDeployment);
}

void DeploymentPage::DeployZoneDatabase(const CurrentZone& zone) {
  DeployCurrentZone(zone, ConfirmZoneDatabaseDeployment, RunZoneDatabaseDeployment);
}

void DeploymentPage::DeployCurrentZone(const CurrentZone& zone, ConfirmStep confirm, RunStep run) {
  auto turn = TakeTurn();
  if (!turn) return;
  const auto found = TargetOf(zone);
  if (!found) return;
  const ZoneDeploymentTarget& target = *found;
  // The zone is held before any question, so no other action can start on it while the operator
  // answers.
  auto zoneHold = links_.busyZones.TryHold(target.zone.section);
  if (!zoneHold) {
    stepHost_->Tell({kZoneBusyText, "区服部署", NoticeKind::Error});
    return;
  }
  const ServerLayout layout = links_.settings.Layout();
  // Order: first the port-clash question, then the deployment's own confirmation. A No to either
  // returns, giving back turn and hold.
  if (!ConfirmDespitePortClashes(layout, target.zone.section, *stepHost_)) return;
  if (!confirm(layout, target, *stepHost_).IsDone()) return;
  ShowFrame(true);
  // std::function needs a copyable lambda, so the move-only hold sits in a shared_ptr. The zone
  // stays held until the worker's lambda is destroyed.
  auto hold = std::make_shared<BusyZones::Hold>(std::move(*zoneHold));
  // The worker writes with the values the boxes hold now; it never reads a window.
  auto options = std::make_shared<FixedZoneConfigOptions>(links_.configOptions());
  StartWorker(std::move(*turn), *stepHost_, [this, run, layout, target, hold, options](OperationHost& host) {
    // *this is passed as the DeploymentWatch, which is how Started and Ended reach this page.
    run(layout, target, *options, host, *this);
  });
}

void DeploymentPage::DeployAllZoneDatabases() {
  auto turn = TakeTurn();
  if (!turn) return;
  // Blocks the window until done, as the copy of a few database folders is short.
  velkarn::DeployAllZoneDatabases(links_.settings.Layout(), *stepHost_);
  links_.zoneList.RefreshZoneList();
}

// Both run on the window's thread, which waits for the copy, as DeployAllZoneDatabases does;
// their lines go to the notes box.
void DeploymentPage::BackUpCurrentDatabase(const CurrentZone& zone) {
  auto turn = TakeTurn();
  if (!turn) return;
  const auto found = TargetOf(zone);
  if (!found) return;
  const ZoneDeploymentTarget& target = *found;
  // The hold lasts until this function returns, so it covers the whole backup.
  const auto hold = links_.busyZones.TryHold(target.zone.section);
  if (!hold) {
    stepHost_->Tell({kZoneBusyText, "数据库备份", NoticeKind::Error});
    return;
  }
  std::string backup;
  const DatabaseBackupOptions options{CurrentDatabaseBackupStamp(), target.databaseBackupsKept};
  const OperationResult result =
      BackUpZoneDatabase(links_.settings.Layout(), target.databaseName, options, *notesHost_, &backup);
  // `backup` receives the backup's name, which is shown only when the backup is done.
  if (result.IsDone()) notesHost_->Tell({"数据库备份完成：" + backup, "数据库备份", NoticeKind::Information});
  // Hidden whatever the result, including after a failure that was already reported.
  links_.zoneList.ShowNotes(false);
}

void DeploymentPage::RestoreCurrentDatabase(const CurrentZone& zone) {
  auto turn = TakeTurn();
  if (!turn) return;
  const auto found = TargetOf(zone);
  if (!found) return;
  const ZoneDeploymentTarget& target = *found;
  const auto hold = links_.busyZones.TryHold(target.zone.section);
  if (!hold) {
    stepHost_->Tell({kZoneBusyText, "恢复数据库", NoticeKind::Error});
    return;
  }
  const ServerLayout layout = links_.settings.Layout();
  // The list shows the backups earlier versions left in the MySQL folder too.
  if (!Report(*notesHost_, MoveOldDatabaseBackups(layout, *notesHost_).result, "恢复数据库").IsDone()) return;
  const std::vector<std::string> backups = ListDatabaseBackups(layout, target.databaseName);
  // No backups means a notice instead of an empty chooser.
  if (backups.empty()) {
    notesHost_->Tell({"数据库 " + target.databaseName + " 还没有备份", "恢复数据库", NoticeKind::Information});
    return;
  }
  const auto chosen = ChooseDatabaseBackup(links_.windows, links_.mainWindow, target.databaseName, backups);
  // A cancelled chooser restores nothing.
  if (!chosen) return;
  const DatabaseBackupOptions options{CurrentDatabaseBackupStamp(), target.databaseBackupsKept};
  const OperationResult restored = RestoreZoneDatabase(layout, target.databaseName, *chosen, options, *notesHost_);
  // The list is refreshed whatever the restore's outcome.
  links_.zoneList.RefreshZoneList();
  if (restored.IsDone()) notesHost_->Tell({"数据库恢复完成", "恢复数据库", NoticeKind::Information});
  links_.zoneList.ShowNotes(false);
}

void DeploymentPage::Started(const DeploymentProgress& progress) {
  // Called from the worker; the progress copy and the timer start happen on the window thread, and
  // the worker waits for them.
  workerHost_->RunOnWindowThreadAndWait([this, progress] {
    progress_ = progress;
    bar.SetRange(0, 100);
    bar.SetPosition(0);
    percentLabel.SetText("0%");
    // The timer's id is kept so Ended can stop it.
    timer_ = links_.mainWindow.StartTimer(kTickMs, [this] { Tick(); });
  });
}

void DeploymentPage::Ended() {
  workerHost_->RunOnWindowThreadAndWait([this] {
    links_.mainWindow.StopTimer(timer_);
    // 0 marks that no timer runs.
    timer_ = 0;
    ShowFrame(false);
    links_.zoneList.RefreshZoneList();
  });
}

void DeploymentPage::ShowFrame(bool visible) {
  frame.SetVisible(visible);
  // A page without a covered control only toggles the frame.
  if (links_.coveredByFrame) links_.coveredByFrame->SetVisible(!visible);
}

void DeploymentPage::Tick() {
  // The target folder is measured again on each tick. The label shows the position the bar took,
  // so label and bar agree.
  bar.SetPosition(DeploymentPercent(progress_.sourceSize, MeasureFolder(progress_.target)));
  percentLabel.SetText(std::to_string(bar.Position()) + "%");
}

}  // namespace velkarn
