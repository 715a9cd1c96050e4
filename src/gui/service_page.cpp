#include "gui/service_page.h"

#include "deploy/mysql_reinstall.h"
#include "gui/window_operation_host.h"
#include "operations/forwarding_host.h"
#include "process/zone_start_stop.h"
#include "gui/consistency_report.h"

namespace velkarn {
namespace {

constexpr int kWebRefreshSeconds = 10;

platform::GroupBox& AddGroup(platform::Container& page, const char* name, platform::Rect bounds) {
  return page.AddGroupBox({name, name, bounds});
}

// A server's status label on green or red, and only the button that changes it enabled.
void ShowStatus(platform::Label& label, platform::Button& start, platform::Button& stop, bool running) {
  label.SetText(running ? "已启动..." : "已关闭...");
  label.SetBackgroundColor(running ? platform::Color{0, 255, 0} : platform::Color{255, 0, 0});
  start.SetEnabled(!running);
  stop.SetEnabled(running);
}

}  // namespace

// The windows' host of the page's operations, with the notes box over the zone list and
// the servers' status labels following what the operations tell.
class ServicePage::PageHost final : public ForwardingHost {
 public:
  PageHost(OperationHost& host, ServicePage& page) : ForwardingHost(host), page_(page) {}
  void ShowNotes(bool visible) override { page_.ShowNotes(visible); }
  void SharedServerChanged(SharedServer server, bool running) override { page_.ShowSharedServer(server, running); }

 private:
  ServicePage& page_;
};

ServicePage::ServicePage(ServicePageLinks links)
    : mySqlGroup(AddGroup(links.consolePage, "MySQL数据库", {6, 262, 340, 110})),
      mySqlStatus(mySqlGroup.AddLabel({"标签_数据库状态", "状态...", {14, 26, 140, 24}})),
      mySqlStart(mySqlGroup.AddButton({"按钮_SQL启动", "启动", {14, 64, 96, 30}})),
      mySqlStop(mySqlGroup.AddButton({"按钮_SQL停止", "停止", {118, 64, 96, 30}})),
      mySqlReinstall(mySqlGroup.AddButton({"按钮_初始化服务", "重装MySql", {222, 64, 104, 30}})),
      webGroup(AddGroup(links.sitePage, "启动网站", {6, 300, 340, 96})),
      webStatus(webGroup.AddLabel({"标签_网站状态", "状态...", {14, 24, 140, 24}})),
      webStart(webGroup.AddButton({"按钮_网站启动", "启动", {14, 56, 96, 30}})),
      webStop(webGroup.AddButton({"按钮_网站停止", "停止", {118, 56, 96, 30}})),
      links_(std::move(links)) {
  mySqlStart.onClick = [this] {
    WithTurn([this](OperationHost& host) { StartMySql(links_.settings.Layout(), host); });
  };
  mySqlStop.onClick = [this] { WithTurn([this](OperationHost& host) { StopMySql(host); }); };
  mySqlReinstall.onClick = [this] {
    WithTurn([this](OperationHost& host) {
      mySqlReinstall.SetEnabled(false);
      ReinstallMySql(links_.settings.Layout(), host);
      mySqlReinstall.SetEnabled(true);
    });
  };
  webStart.onClick = [this] {
    WithTurn([this](OperationHost& host) {
      const WebServerDownload download{links_.settings.manifestAddress, links_.settings.manifestPublicKey};
      StartWebServer(links_.settings.Layout(), download, host);
      StartWebRefresh();
    });
  };
  webStop.onClick = [this] {
    WithTurn([this](OperationHost& host) {
      StopWebServer(host);
      StartWebRefresh();
    });
  };

  auto& actions = links_.zoneList.menuActions;
  actions["启动该区Acc服务端"] = [this] {
    WithTurn([this](OperationHost& host) {
      const ZoneProcessRow zone = CurrentRow();
      if (!ConfirmDespitePortClashes(links_.settings.Layout(), zone.section, host)) return;
      StartZoneAccServer(links_.settings.Layout(), links_.installDirectoryBox.Text(), zone, links_.intervals(), host);
    });
  };
  actions["启动所有区服务器"] = [this] {
    WithTurn([this](OperationHost& host) {
      if (!ConfirmDespitePortClashes(links_.settings.Layout(), "", host)) return;
      StartAllZones(links_.settings.Layout(), ListedRows(), links_.intervals(), host);
    });
  };
  actions["停止所有区服务器"] = [this] {
    WithTurn([this](OperationHost& host) {
      if (beforeZoneStop) beforeZoneStop("");
      StopAllZones(host);
    });
  };
  actions[kStartZoneWhenReadyItem] = [this] {
    WithTurn([this](OperationHost& host) {
      const std::string section = CurrentRow().section;
      if (!ConfirmDespitePortClashes(links_.settings.Layout(), section, host)) return;
      const ZoneReadiness readiness{ZoneReadySecondsFrom(links_.settings.zoneReadySeconds), LoopbackPortProbe()};
      ShowNotes(true);
      TellZoneOutcome(StartZoneWhenReady(links_.settings.Layout(), section, readiness, host), "该区已启动", host);
    });
  };
  actions[kStopZoneItem] = [this] {
    WithTurn([this](OperationHost& host) {
      const std::string section = CurrentRow().section;
      if (beforeZoneStop) beforeZoneStop(section);
      ShowNotes(true);
      TellZoneOutcome(StopZoneProcesses(links_.settings.Layout(), section, host), "该区已停止", host);
    });
  };
  actions["启动该区假人系统"] = [this] { StartZoneBotSystem(links_.settings.Layout(), CurrentRow().dir); };
  actions["启动该区手游服务端"] = [this] { StartZoneMobileServer(links_.settings.Layout(), CurrentRow().dir); };
}

ServicePage::~ServicePage() {
  *alive_ = false;
  webRefresh_.reset();
}

void ServicePage::WithTurn(const std::function<void(OperationHost&)>& operation) {
  WindowOperationHost windowHost(links_.windows, &links_.mainWindow, &links_.zoneList.notes);
  PageHost host(windowHost, *this);
  const auto turn = gate_.TryTake();
  if (!turn) {
    host.Tell({kProcessOperationRunningText, "提示", NoticeKind::Error});
    return;
  }
  operation(host);
}

void ServicePage::TellZoneOutcome(const ZoneProcessesReport& report, const std::string& doneText,
                                  OperationHost& host) {
  // A refusal or failure was told by the operation while its lines showed.
  ShowNotes(false);
  if (!report.result.IsDone() || report.steps.empty()) return;
  host.Tell({doneText + "：\r\n" + DescribeZoneSteps(report.steps), "提示", NoticeKind::Information});
}

ZoneProcessRow ServicePage::CurrentRow() const {
  const CurrentZone& zone = links_.zoneList.Current();
  return {zone.sectionName, zone.dir, zone.programState};
}

std::vector<ZoneProcessRow> ServicePage::ListedRows() const {
  std::vector<ZoneProcessRow> rows;
  const platform::ListView& list = links_.zoneList.list;
  for (int row = 0; row < list.RowCount(); ++row) {
    rows.push_back({list.Cell(row, ZoneListPage::kZoneNumber), list.Cell(row, ZoneListPage::kDir),
                    list.Cell(row, ZoneListPage::kProgramState)});
  }
  return rows;
}

void ServicePage::ShowSharedServer(SharedServer server, bool running) {
  if (server == SharedServer::MySql) {
    ShowMySqlStatus(running);
  } else {
    ShowWebServerStatus(running);
  }
}

void ServicePage::ShowMySqlStatus(bool running) { ShowStatus(mySqlStatus, mySqlStart, mySqlStop, running); }

void ServicePage::ShowWebServerStatus(bool running) { ShowStatus(webStatus, webStart, webStop, running); }

void ServicePage::ShowNotes(bool visible) { links_.zoneList.ShowNotes(visible); }

void ServicePage::StartWebRefresh() {
  if (webRefresh_) return;
  webRefresh_ = std::make_unique<PollingThread>(kWebRefreshSeconds * 1000, [this](PollingThread&) {
    // The process list is read here; only the window's thread touches the controls.
    const bool running = WebServerRunning();
    links_.windows.RunOnWindowThread([this, alive = alive_, running] {
      if (*alive) ShowWebServerStatus(running);
    });
  });
}

}  // namespace velkarn
