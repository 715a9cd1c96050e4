/*
 * Builds the zone-list group on the console page: a list view and a notes box that share one
 * rectangle, two radio buttons, and the right-click menu. A refresh reloads the rows from the
 * layout's zones, keeps the last run-state text beside each zone, and shows or hides
 * package-dependent menu items according to the package label. A right click records the selected
 * row as the current zone and decides which items show. Delete and open-folder are handled here;
 * every other item goes to an action given through AddMenuActions.
 */
#include "gui/zone_list_page.h"

#include <algorithm>
#include <array>

#include "gui/window_operation_host.h"
#include "settings/server_config.h"
#include "util/process_utils.h"
#include "gui/action_history_window.h"
#include "gui/consistency_report.h"
#include "zoneconfig/zone_address_values.h"
#include "zoneconfig/zone_operations.h"
#include "zones/zone_deployment_state.h"
#include "zones/zone_directory.h"
#include "zones/zone_listing.h"

namespace velkarn {
namespace {

constexpr const char* kZoneGroup = "区服信息(右键操作)";
constexpr const char* kStartAccountServer = "启动该区Acc服务端";
constexpr const char* kStartMobileServer = "启动该区手游服务端";
constexpr const char* kStartBots = "启动该区假人系统";

const std::vector<platform::Column> kColumns = {
    {"区号", 40},   {"服务器名", 70}, {"ACC端口", 70},   {"MSG端口", 70}, {"内部端口", 70},
    {"数据库", 70}, {"引擎版本", 80}, {"服务端状态", 80}, {"目录", 70},    {"数据库状态", 80},
    {"运行状态", 220}};
// The run state shows beside the server name, so it needs no scrolling.
const std::vector<int> kDisplayOrder = {0, 1, 10, 2, 3, 4, 5, 6, 7, 8, 9};

// "-" entries are separators. Items are matched by their text, both for visibility and when one is
// chosen.
const std::vector<platform::MenuItem> kMenuItems = {
    {kStartAccountServer}, {kStartMobileServer}, {"-"},          {kStartBots},
    {"部署该区服务端"},    {"部署该区数据库"},   {"-"},          {"启动所有区服务器"},
    {"停止所有区服务器"},  {"-"},                {"部署所有区MYSQL"}, {"-"},
    {"增加一个区"},        {"修改"},             {"删除"},       {"-"},
    {"打开此区文件目录"},  {"-"},                {kCheckZonesItem}, {kChangeAddressItem}, {kActionHistoryItem}, {"-"},
    {kStartZoneWhenReadyItem}, {kStopZoneItem},  {kWatchZoneItem}, {kUnwatchZoneItem}, {"-"},          {"备份该区数据库"}, {"恢复该区数据库…"}};

platform::GroupBox& ZoneGroup(platform::Container& page) {
  // Reuses the group when the page already has one, so every member initialized below lands in the
  // same group.
  if (auto* group = page.Find<platform::GroupBox>(kZoneGroup)) return *group;
  return page.AddGroupBox({kZoneGroup, kZoneGroup, {6, 6, 690, 250}});
}

// How one package label changes the package-dependent items; nullopt leaves one as it is.
struct PackageRow {
  const char* label;
  std::optional<bool> mobileServer, bots, toolButtons;
};
// Rows are tried in order, and the first whose text occurs in the package label wins. For example,
// a label containing "1640" shows both items and the tool buttons, while one containing "1655"
// ends the search and changes nothing.
constexpr std::array<PackageRow, 5> kPackageTable = {{
    {"345", false, true, std::nullopt},
    {"898", false, false, std::nullopt},
    {"1640", true, true, true},
    {"1643", true, true, true},
    {"1655", std::nullopt, std::nullopt, std::nullopt},
}};

}  // namespace

ZoneListPage::ZoneListPage(ZoneListPageLinks links)
    : list(ZoneGroup(links.consolePage).AddListView({{"超级列表框1", "", {8, 20, 674, 196}}, kColumns, kDisplayOrder})),
      msgPortPatch(ZoneGroup(links.consolePage)
                       .AddRadioButton({{"改MSG端口", "改MSG端口", {8, 222, 110, 22}}, "post", true})),
      shellFiles(ZoneGroup(links.consolePage)
                     .AddRadioButton({{"生成shell", "生成shell", {128, 222, 110, 22}}, "post", true})),
      notes(ZoneGroup(links.consolePage)
                .AddTextBox({{"编辑框提示", "", {8, 20, 674, 196}}, true, false, true})),
      menu(links.mainWindow.AddMenu("右键编辑框", kMenuItems)),
      links_(std::move(links)) {
  // The notes box covers the same rectangle as the list, and ShowNotes makes exactly one of the
  // two visible.
  ShowNotes(false);
  // Both package-dependent items stay hidden until a refresh has read the package label.
  menu.SetItemVisible(kStartMobileServer, false);
  menu.SetItemVisible(kStartBots, false);
  list.onRightClick = [this] { OnRightClick(); };
  menu.onChoose = [this](const std::string& item) { OnChoose(item); };
}

void ZoneListPage::AddMenuActions(std::vector<ZoneMenuAction> actions) {
  for (ZoneMenuAction& action : actions) {
    // An item with a visibility rule starts hidden; each right click decides it again for the
    // current zone.
    if (action.shownFor) menu.SetItemVisible(action.item, false);
    actions_.push_back(std::move(action));
  }
}

// Any other item goes to the first action with the same text; an item with no action, or an action
// without run, does nothing.
void ZoneListPage::OnChoose(const std::string& item) {
  if (item == "删除") {
    DeleteZone();
  } else if (item == "打开此区文件目录") {
    OpenZoneFolder();
  } else if (const auto action = std::ranges::find(actions_, item, &ZoneMenuAction::item);
             action != actions_.end() && action->run) {
    action->run(current_);
  }
}

void ZoneListPage::RefreshZoneList() {
  // The settings page is reloaded before the rows are read.
  if (links_.loadSettingsPage) links_.loadSettingsPage();
  list.ClearRows();
  const ServerLayout layout = links_.settings.Layout();
  for (const ZoneRow& row : ListZones(layout)) {
    const ZoneRecord& r = row.record;
    // Run states survive a refresh, so each reloaded row shows the last text given for its zone,
    // or nothing.
    const auto runState = runStates_.find(row.section);
    list.AddRow({row.section, r.serverName, r.accPort, r.msgPort, r.pointPort, r.sqlDbName,
                 row.packageLabel, DeploymentStateText(row.programDeployed), r.dir, DeploymentStateText(row.databaseDeployed),
                 runState == runStates_.end() ? "" : runState->second});
  }
  ApplyPackageTable(ReadPackageLabel(layout));
}

void ZoneListPage::ShowRunStates(std::map<std::string, std::string> texts) {
  runStates_ = std::move(texts);
  // Only cells whose text differs are rewritten, and a zone missing from the new map has its cell
  // cleared.
  for (int row = 0; row < list.RowCount(); ++row) {
    const auto text = runStates_.find(list.Cell(row, kZoneNumber));
    const std::string shown = text == runStates_.end() ? "" : text->second;
    if (list.Cell(row, kRunState) != shown) list.SetCell(row, kRunState, shown);
  }
}

void ZoneListPage::ShowNotes(bool visible) {
  list.SetVisible(!visible);
  notes.SetVisible(visible);
}

void ZoneListPage::ApplyPackageTable(const std::string& label) {
  for (const PackageRow& row : kPackageTable) {
    // A label containing none of the rows' texts leaves every item as it was.
    if (label.find(row.label) == std::string::npos) continue;
    if (row.mobileServer) menu.SetItemVisible(kStartMobileServer, *row.mobileServer);
    if (row.bots) menu.SetItemVisible(kStartBots, *row.bots);
    if (row.toolButtons && links_.setToolButtonsVisible) links_.setToolButtonsVisible(*row.toolButtons);
    return;
  }
}

void ZoneListPage::OnRightClick() {
  const int row = list.SelectedRow();
  // With no row selected the current zone is empty, and the account-server item keeps its last
  // enabled state.
  current_ = row < 0 ? CurrentZone{}
                     : CurrentZone{list.Cell(row, kZoneNumber), list.Cell(row, kDir),
                                   list.Cell(row, kDatabase),   list.Cell(row, kPackageLabel),
                                   list.Cell(row, kProgramState), list.Cell(row, kDatabaseState)};
  if (!current_.sectionName.empty()) {
    // The item is disabled while that zone's account server is already running.
    menu.SetItemEnabled(kStartAccountServer, !AccountServerRuns(current_.dir));
  }
  for (const ZoneMenuAction& action : actions_) {
    if (action.shownFor) menu.SetItemVisible(action.item, action.shownFor(current_));
  }
  menu.PopUp();
}

bool ZoneListPage::AccountServerRuns(const std::string& dir) const {
  // A running account server is recognised by its window caption, the zone directory followed by "
  // [V5.0]"; for example, directory "z3" matches a window titled "z3 [V5.0]".
  const std::string caption = dir + " [V5.0]";
  for (std::uint32_t id : ProcessIdsByName("accountserver.exe").ids) {
    const platform::WindowId window = FindProcessWindow(id);
    if (window && WindowCaption(window) == caption) return true;
  }
  return false;
}

void ZoneListPage::DeleteZone() {
  // A zone that an operation is working on keeps its folder and section until it is done.
  auto hold = links_.busyZones.TryHold(current_.sectionName);
  WindowOperationHost host(links_.windows, &links_.mainWindow);
  if (!hold) {
    host.Tell({kZoneBusyText, "删除服务器", NoticeKind::Error});
    return;
  }
  const OperationResult result = RemoveZone(links_.settings.Layout(), current_.Target(), host);
  // A refused removal leaves the list as it is. Any other outcome refreshes the list, and only a
  // finished removal reports success.
  if (result.outcome == OperationOutcome::Refused) return;
  RefreshZoneList();
  if (result.IsDone()) host.Tell({"删除服务器完成", "完成", NoticeKind::Information});
}

void ZoneListPage::OpenZoneFolder() {
  const auto directory = ZoneDirectoryPath(links_.settings.serverRoot, current_.dir);
  // Nothing happens when the directory has no path or no shell opener was given.
  if (directory && links_.openWithShell) links_.openWithShell(*directory);
}

}  // namespace velkarn
