/*
 * Builds the MySQL group on the console page and the web server group on the site page, and runs
 * their buttons and the zone starts and stops as process operations. WithTurn takes the page's one
 * gate, wraps a window host in a PageHost and runs the operation with it. PageHost turns an
 * operation's notes and shared-server reports into changes on this page. The web status poller
 * starts at the first web start or stop, reads on its own thread and posts the result to the
 * window thread, guarded by the shared alive flag that the destructor clears.
 */
#include "gui/service_page.h"

#include "deploy/mysql_reinstall.h"
#include "gui/window_operation_host.h"
#include "operations/forwarding_host.h"
#include "process/zone_start_stop.h"
#include "gui/consistency_report.h"

namespace velkarn {
namespace {

// Seconds between web status readings; the poller is given 10 × 1000 = 10000.
constexpr int kWebRefreshSeconds = 10;

platform::GroupBox& AddGroup(platform::Container& page, const char* name, platform::Rect bounds) {
  return page.AddGroupBox({name, name, bounds});
}

// A server's status label on green or red, and only the button that changes it enabled.
void ShowStatus(platform::Label& label, platform::Button& start, platform::Button& stop, bool running) {
  label.SetText(running ? "已启动..." : "已关闭...");
  label.SetBackgroundColor(running ? platform::Color{0, 255, 0} : platform::Color{255, 0, 0});
  // With running true, start is disabled and stop enabled, so only the button that changes the
  // state can be pressed; false does the reverse.
  start.SetEnabled(!running);
  stop.SetEnabled(running);
}

}  // namespace

// The windows' host of the page's operations, with the notes box over the zone list and
// the servers' status labels following what the operations tell.
class ServicePage::PageHost final : public ForwardingHost {
 public:
  // Everything not overridden goes on to the wrapped window host; these two overrides send notes
  // visibility and MySQL or web server state to this page.
  PageHost(OperationHost& host, ServicePage& page) : ForwardingHost(host), page_(page) {}
  void ShowNotes(bool visible) override { page_.ShowNotes(visible); }
  void SharedServerChanged(SharedServer server, bool running) override { page_.ShowSharedServer(server, running); }

 private:
  ServicePage& page_;
};

// Members are initialized in declaration order, so every control is built from `links` before it
// is moved into links_ last; the click handlers use links_.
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
      // The button stays greyed for the whole reinstall and is enabled again once ReinstallMySql
      // returns.
      mySqlReinstall.SetEnabled(false);
      ReinstallMySql(links_.settings.Layout(), host);
      mySqlReinstall.SetEnabled(true);
    });
  };
  webStart.onClick = [this] {
    WithTurn([this](OperationHost& host) {
      const WebServerDownload download{links_.settings.manifestAddress, links_.settings.manifestPublicKey};
      StartWebServer(links_.settings.Layout(), download, host);
      // Here, after the first start or stop, the 10-second status refresh begins; later calls
      // leave the running poller as it is.
      StartWebRefresh();
    });
  };
  webStop.onClick = [this] {
    WithTurn([this](OperationHost& host) {
      StopWebServer(host);
      StartWebRefresh();
    });
  };
}

void ServicePage::StartAccServer(const CurrentZone& zone) {
  // The section name is copied at the click, so the operation looks up the zone as the registry
  // holds it when it runs.
  WithTurn([this, section = zone.sectionName](OperationHost& host) {
    const auto found = FindListedZone(section, host);
    // Nothing starts when the zone has left the registry (FindListedZone already told why) or the
    // operator declines the port clash warning.
    if (!found || !ConfirmDespitePortClashes(links_.settings.Layout(), section, host)) return;
    StartZoneAccServer(links_.settings.Layout(), links_.installDirectoryBox.Text(), *found, links_.intervals(), host);
  });
}

void ServicePage::StartEveryZone() {
  WithTurn([this](OperationHost& host) {
    if (!ConfirmDespitePortClashes(links_.settings.Layout(), "", host)) return;
    StartAllZones(links_.settings.Layout(), ListZones(links_.settings.Layout()), links_.intervals(), host);
  });
}

void ServicePage::StopEveryZone() {
  WithTurn([this](OperationHost& host) {
    // The empty section stands for all zones, and the hook runs before any process is stopped.
    if (beforeZoneStop) beforeZoneStop("");
    StopAllZones(host);
  });
}

void ServicePage::StartWhenReady(const CurrentZone& zone) {
  WithTurn([this, section = zone.sectionName](OperationHost& host) {
    if (!ConfirmDespitePortClashes(links_.settings.Layout(), section, host)) return;
    const ZoneReadiness readiness{ZoneReadySecondsFrom(links_.settings.zoneReadySeconds), LoopbackPortProbe()};
    // The notes box shows the operation's lines over the zone list while it runs; TellZoneOutcome
    // hides it again.
    ShowNotes(true);
    TellZoneOutcome(StartZoneWhenReady(links_.settings.Layout(), section, readiness, host), "该区已启动", host);
  });
}

void ServicePage::StopZone(const CurrentZone& zone) {
  WithTurn([this, section = zone.sectionName](OperationHost& host) {
    if (beforeZoneStop) beforeZoneStop(section);
    ShowNotes(true);
    TellZoneOutcome(StopZoneProcesses(links_.settings.Layout(), section,
                                      ZoneStopSecondsFrom(links_.settings.zoneStopSeconds), host),
                    "该区已停止", host);
  });
}

void ServicePage::StartBots(const CurrentZone& zone) { StartZoneBotSystem(links_.settings.Layout(), DirOf(zone)); }

void ServicePage::StartMobileServer(const CurrentZone& zone) {
  StartZoneMobileServer(links_.settings.Layout(), DirOf(zone));
}

// The flag is cleared before the poller is dropped, so a status closure already queued for the
// window thread finds it false and leaves the labels alone.
ServicePage::~ServicePage() {
  *alive_ = false;
  webRefresh_.reset();
}

void ServicePage::WithTurn(const std::function<void(OperationHost&)>& operation) {
  // The host is built before the gate is tried so that a refusal can still be told in a box over
  // the main window.
  WindowOperationHost windowHost(links_.windows, &links_.mainWindow, &links_.zoneList.Notes());
  PageHost host(windowHost, *this);
  const auto turn = gate_.TryTake();
  // While another operation holds the turn, this one only shows the error box and returns.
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
  // Nothing more is told when the operation was refused or failed, or when it recorded no program
  // step.
  if (!report.result.IsDone() || report.steps.empty()) return;
  host.Tell({doneText + "：\r\n" + DescribeZoneSteps(report.steps), "提示", NoticeKind::Information});
}

std::optional<ZoneRow> ServicePage::FindListedZone(const std::string& section, OperationHost& host) const {
  OperationResult refusal;
  auto zone = FindZone(links_.settings.Layout(), section, refusal);
  // The refusal is reported here, so callers only need to return on an empty result.
  if (!zone) Report(host, refusal);
  return zone;
}

std::string ServicePage::DirOf(const CurrentZone& zone) const {
  OperationResult refusal;
  const auto found = FindZone(links_.settings.Layout(), zone.sectionName, refusal);
  // Unlike FindListedZone, a missing zone is not reported; the empty text is passed on to the
  // start call.
  return found ? found->record.dir : std::string();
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
  // Only one poller ever runs; the first call creates it.
  if (webRefresh_) return;
  webRefresh_ = std::make_unique<PollingThread>(kWebRefreshSeconds * 1000, [this](PollingThread&) {
    // The process list is read here; only the window's thread touches the controls.
    const bool running = WebServerRunning();
    // The closure holds its own copy of the shared flag, so it can still read it after the page is
    // destroyed.
    links_.windows.RunOnWindowThread([this, alive = alive_, running] {
      if (*alive) ShowWebServerStatus(running);
    });
  });
}

}  // namespace velkarn
