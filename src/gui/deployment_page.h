#pragma once
// The deployment actions of the windows: the menu "部署程序" (architecture installation)
// and the zone list's "部署该区服务端", "部署该区数据库", "部署所有区MYSQL", "备份该区数据库"
// and "恢复该区数据库…" (backups take the deployment turn too), with the
// progress display "外形框_部署进度" on the page "主控制台". The work runs on one worker
// thread at a time; the display is measured every second by the timer "时钟1".

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "deploy/deployment_gate.h"
#include "deploy/zone_deployment.h"
#include "operations/busy_zones.h"
#include "gui/page_zone_config_options.h"
#include "gui/window_operation_host.h"
#include "gui/worker_thread_host.h"
#include "platform/window_system.h"
#include "settings/named_settings.h"
#include "gui/zone_list_view.h"

namespace velkarn {

struct DeploymentPageLinks {
  platform::WindowSystem& windows;
  platform::Window& mainWindow;
  platform::Container& consolePage;
  platform::Menu& deployMenu;
  ZoneListView& zoneList;  // its notes box and its refresh
  const NamedSettings& settings;
  BusyZones& busyZones;
  ZoneConfigOptionsSource configOptions;
  // Shows a shared server's state where the process controls show it.
  std::function<void(SharedServer server, bool running)> showSharedServer;
  // What lies where the progress frame appears: hidden while it is shown.
  platform::Control* coveredByFrame = nullptr;
};

class DeploymentPage final : private DeploymentWatch {
 public:
  explicit DeploymentPage(DeploymentPageLinks links);
  // Waits for a running deployment; the windows no longer answer it.
  ~DeploymentPage() override;

  void InstallArchitecture(const std::string& menuItem);
  // The zone list's items; `zone` is the one its right click chose.
  void DeployZone(const CurrentZone& zone);
  void DeployZoneDatabase(const CurrentZone& zone);
  void DeployAllZoneDatabases();
  void BackUpCurrentDatabase(const CurrentZone& zone);
  void RestoreCurrentDatabase(const CurrentZone& zone);

  platform::GroupBox& frame;             // "外形框_部署进度"
  platform::ProgressBar& bar;            // "部署进度条"
  platform::Label& stepLabel;            // "标签_进度状态"
  platform::Label& percentLabel;         // "透明标签_进度条位置"

 private:
  class StepLabelHost;
  class NotesHost;

  void Started(const DeploymentProgress& progress) override;
  void Ended() override;
  // A deployment of the chosen zone: its questions on the window's thread, its work on
  // the worker with the zone held.
  using ConfirmStep = OperationResult (*)(const ServerLayout&, const ZoneDeploymentTarget&, OperationHost&);
  using RunStep = OperationResult (*)(const ServerLayout&, const ZoneDeploymentTarget&, ZoneConfigOptions&,
                                      OperationHost&, DeploymentWatch&);
  void DeployCurrentZone(const CurrentZone& zone, ConfirmStep confirm, RunStep run);
  void ShowFrame(bool visible);
  void Tick();
  // The target of that zone as the registry holds it now; a zone gone since the list was
  // filled is refused in a box.
  std::optional<ZoneDeploymentTarget> TargetOf(const CurrentZone& zone) const;
  // Takes the deployment turn, or tells why not; nullopt then.
  std::optional<DeploymentTurn> TakeTurn();
  // Runs `work` on the worker thread with the turn held; the previous worker has ended.
  void StartWorker(DeploymentTurn turn, OperationHost& windowHost, std::function<void(OperationHost&)> work);

  DeploymentPageLinks links_;
  WindowOperationHost notesBoxes_;  // boxes, and lines to the notes box
  WindowOperationHost boxes_;       // boxes only
  std::unique_ptr<NotesHost> notesHost_;
  std::unique_ptr<StepLabelHost> stepHost_;
  std::unique_ptr<WorkerThreadHost> workerHost_;
  std::thread worker_;
  DeploymentProgress progress_;
  int timer_ = 0;
};

}  // namespace velkarn
