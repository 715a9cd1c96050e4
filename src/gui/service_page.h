#pragma once
// The windows' process controls: the MySQL group on "主控制台" and the web server group
// "启动网站" on the site list page, each with its status label and buttons, the web status
// refreshed every 10 seconds once the operator first started or stopped the web server,
// and the zone list's start and stop items. One process operation runs at a time: their
// pauses keep the windows live, and a second one meanwhile is refused.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "operations/operation_gate.h"
#include "operations/polling_thread.h"
#include "process/server_services.h"
#include "process/zone_processes.h"
#include "process/zone_start_stop.h"
#include "platform/window_system.h"
#include "settings/named_settings.h"
#include "gui/zone_list_view.h"

namespace velkarn {

struct ServicePageLinks {
  platform::WindowSystem& windows;
  platform::Window& mainWindow;
  platform::Container& consolePage;  // "主控制台"
  platform::Container& sitePage;     // the site list page
  ZoneListView& zoneList;            // its notes box and its rows
  const NamedSettings& settings;
  platform::TextBox& installDirectoryBox;  // "编辑框_SEV"
  std::function<StartIntervals()> intervals;  // the boxes of the settings page
};

inline constexpr char kProcessOperationRunningText[] = "已有启动或停止操作正在进行，请等它完成后再试。";

class ServicePage final {
 public:
  explicit ServicePage(ServicePageLinks links);
  ~ServicePage();

  void RefreshMySql() { ShowMySqlStatus(MySqlRunning()); }
  // A shared server's status label and buttons, as an operation told its state.
  void ShowSharedServer(SharedServer server, bool running);

  // The zone list's items; `zone` is the one its right click chose.
  void StartAccServer(const CurrentZone& zone);
  void StartEveryZone();
  void StopEveryZone();
  void StartWhenReady(const CurrentZone& zone);
  void StopZone(const CurrentZone& zone);
  void StartBots(const CurrentZone& zone);
  void StartMobileServer(const CurrentZone& zone);

  // The turn every process operation holds while it runs.
  OperationGate& ProcessGate() { return gate_; }
  // Called with the turn held just before the operator's stop of one zone ("" for all);
  // the composition connects the zone watch's disarming here.
  std::function<void(const std::string& section)> beforeZoneStop;

  platform::GroupBox& mySqlGroup;
  platform::Label& mySqlStatus;       // "标签_数据库状态"
  platform::Button& mySqlStart;       // "按钮_SQL启动"
  platform::Button& mySqlStop;        // "按钮_SQL停止"
  platform::Button& mySqlReinstall;   // "按钮_初始化服务"
  platform::GroupBox& webGroup;       // "启动网站"
  platform::Label& webStatus;         // "标签_网站状态"
  platform::Button& webStart;         // "按钮_网站启动"
  platform::Button& webStop;          // "按钮_网站停止"

 private:
  class PageHost;

  void ShowMySqlStatus(bool running);
  void ShowWebServerStatus(bool running);
  void ShowNotes(bool visible);

  // Runs `operation` with the process turn held, or tells why not.
  void WithTurn(const std::function<void(OperationHost&)>& operation);
  // The final box of a zone start or stop that was done: what happened to each program.
  void TellZoneOutcome(const ZoneProcessesReport& report, const std::string& doneText, OperationHost& host);
  // The zone of that section as the registry holds it now; a zone gone since the list was
  // filled is refused in a box.
  std::optional<ZoneRow> FindListedZone(const std::string& section, OperationHost& host) const;
  // The zone's directory name as the registry holds it now, or the empty text (which names
  // no folder) when the zone is gone.
  std::string DirOf(const CurrentZone& zone) const;
  void StartWebRefresh();

  ServicePageLinks links_;
  OperationGate gate_;
  // The periodic web refresh: a worker that wakes every 10 s until the page goes.
  std::unique_ptr<PollingThread> webRefresh_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velkarn
