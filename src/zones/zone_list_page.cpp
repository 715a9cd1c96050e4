/*
 * Builds the zone page inside one group box on the console page: the list, two radio buttons, a
 * hidden notes box and the context menu. A right click copies the selected row into current_, and
 * delete, open-folder and the editor's modify mode then act on it. RefreshZoneList rebuilds every
 * row from one snapshot of DirSet.ini plus both deployment states, then applies the package table
 * to the package-dependent menu items and tool buttons. Menu choices go to the editor callback, to
 * the built-in delete and open-folder actions, or to an action another subsystem registered in
 * menuActions under the item's text.
 */
#include "zones/zone_list_page.h"

#include <array>

#include "util/file_utils.h"
#include "util/process_utils.h"
#include "util/profile_file.h"
#include "zones/zone_directory.h"
#include "zones/zone_registry.h"

namespace velkarn {
namespace {

constexpr const char* kZoneGroup = "区服信息(右键操作)";
constexpr const char* kStartAccountServer = "启动该区Acc服务端";
constexpr const char* kStartMobileServer = "启动该区手游服务端";
constexpr const char* kStartBots = "启动该区假人系统";

const std::vector<platform::Column> kColumns = {
    {"区号", 40},   {"服务器名", 70}, {"ACC端口", 70},   {"MSG端口", 70}, {"内部端口", 70},
    {"数据库", 70}, {"引擎版本", 80}, {"服务端状态", 80}, {"目录", 70},    {"数据库状态", 80}};

// "-" entries are separators. Item texts also serve as the keys for SetItemVisible, SetItemEnabled
// and the menuActions lookup, so a renamed item must be renamed in the constants above and
// wherever its action is registered.
const std::vector<platform::MenuItem> kMenuItems = {
    {kStartAccountServer}, {kStartMobileServer}, {"-"},          {kStartBots},
    {"部署该区服务端"},    {"部署该区数据库"},   {"-"},          {"启动所有区服务器"},
    {"停止所有区服务器"},  {"-"},                {"部署所有区MYSQL"}, {"-"},
    {"增加一个区"},        {"修改"},             {"删除"},       {"-"},
    {"打开此区文件目录"}};

// The first call creates the group and later calls find it by name, so every member initializer of
// the constructor puts its control into the same group box.
platform::GroupBox& ZoneGroup(platform::Container& page) {
  if (auto* group = page.Find<platform::GroupBox>(kZoneGroup)) return *group;
  return page.AddGroupBox({kZoneGroup, kZoneGroup, {6, 6, 690, 250}});
}

// How one package label changes the package-dependent items; nullopt leaves one as it is.
struct PackageRow {
  const char* label;
  std::optional<bool> mobileServer, bots, toolButtons;
};
// Rows are tried in order and only the first whose label is a substring of the package label
// applies. For example, a label containing "345" shows the bots item, hides the mobile-server item
// and leaves the tool buttons. The "1655" row changes nothing but still ends the search.
constexpr std::array<PackageRow, 5> kPackageTable = {{
    {"345", false, true, std::nullopt},
    {"898", false, false, std::nullopt},
    {"1640", true, true, true},
    {"1643", true, true, true},
    {"1655", std::nullopt, std::nullopt, std::nullopt},
}};

}  // namespace

// Members are initialized in declaration order, so list, msgPortPatch, shellFiles, notes and menu
// are added in that order. notes has the same rectangle as list and is hidden at once.
ZoneListPage::ZoneListPage(Console& console, MainWindow& window,
                           std::function<void()> loadSettingsPage)
    : list(ZoneGroup(window.ConsolePage()).AddListView({{"超级列表框1", "", {8, 20, 674, 196}}, kColumns})),
      msgPortPatch(ZoneGroup(window.ConsolePage())
                       .AddRadioButton({{"改MSG端口", "改MSG端口", {8, 222, 110, 22}}, "post", true})),
      shellFiles(ZoneGroup(window.ConsolePage())
                     .AddRadioButton({{"生成shell", "生成shell", {128, 222, 110, 22}}, "post", true})),
      notes(ZoneGroup(window.ConsolePage())
                .AddTextBox({{"编辑框提示", "", {8, 20, 674, 196}}, true, false, true})),
      menu(window.Window().AddMenu("右键编辑框", kMenuItems)),
      console_(console),
      window_(window),
      loadSettingsPage_(std::move(loadSettingsPage)) {
  notes.SetVisible(false);
  // Both package-dependent items start hidden; only ApplyPackageTable makes them visible.
  menu.SetItemVisible(kStartMobileServer, false);
  menu.SetItemVisible(kStartBots, false);
  list.onRightClick = [this] { OnRightClick(); };
  menu.onChoose = [this](const std::string& item) {
    if (item == "增加一个区" || item == "修改") {
      // When no editor callback is set, add and modify do nothing.
      if (openZoneEditor) openZoneEditor(item == "修改" ? ZoneEditorMode::Modify : ZoneEditorMode::Add);
    } else if (item == "删除") {
      DeleteZone();
    } else if (item == "打开此区文件目录") {
      OpenZoneFolder();
    } else if (const auto action = menuActions.find(item); action != menuActions.end()) {
      action->second();
    }
  };
}

std::string ZoneListPage::PackageLabel() const {
  return ProfileFile(console_.ServerConfigPath()).Read("Eail_bak", "biaoshi");
}

std::string ZoneListPage::ReadZoneValue(const std::string& key) const {
  return ZoneRegistry(console_.settings.serverRoot).ReadZoneKey(current_.sectionName, key);
}

void ZoneListPage::RefreshZoneList() {
  if (loadSettingsPage_) loadSettingsPage_();
  list.ClearRows();
  const NamedSettings& settings = console_.settings;
  // One snapshot serves every row, so all rows reflect a single read of the registry.
  const ProfileSnapshot registry = ZoneRegistry(settings.serverRoot).Snapshot();
  const std::string label = PackageLabel();
  for (const std::string& section : registry.SectionNames()) {
    const std::string dir = registry.Value(section, "Dir");
    const std::string database = registry.Value(section, "SqlDBName");
    list.AddRow({section, registry.Value(section, "ServerName"), registry.Value(section, "AccPort"),
                 registry.Value(section, "MsgPort"), registry.Value(section, "PointPort"), database,
                 label, ProgramDeploymentState(settings.serverRoot, dir), dir,
                 DatabaseDeploymentState(settings.mySqlDir, database)});
  }
  ApplyPackageTable(PackageLabel());
}

void ZoneListPage::ApplyPackageTable(const std::string& label) {
  for (const PackageRow& row : kPackageTable) {
    // An empty label matches no row, so every item and button keeps its current state.
    if (label.find(row.label) == std::string::npos) continue;
    if (row.mobileServer) menu.SetItemVisible(kStartMobileServer, *row.mobileServer);
    if (row.bots) menu.SetItemVisible(kStartBots, *row.bots);
    if (row.toolButtons) {
      window_.hotUpdateButton.SetVisible(*row.toolButtons);
      window_.serverListButton.SetVisible(*row.toolButtons);
    }
    return;
  }
}

void ZoneListPage::OnRightClick() {
  const int row = list.SelectedRow();
  // With no row selected, current_ is emptied, and delete and open-folder then work on an empty
  // section and directory.
  current_ = row < 0 ? CurrentZone{}
                     : CurrentZone{list.Cell(row, kZoneNumber), list.Cell(row, kDir),
                                   list.Cell(row, kDatabase),   list.Cell(row, kPackageLabel),
                                   list.Cell(row, kProgramState), list.Cell(row, kDatabaseState)};
  // The start item's enabled state is only recomputed for a selected zone; with none, it keeps
  // whatever the last selection left.
  if (!current_.sectionName.empty()) {
    menu.SetItemEnabled(kStartAccountServer, !AccountServerRuns(current_.dir));
  }
  menu.PopUp();
}

// A zone's account server counts as running when any accountserver.exe process owns a window whose
// caption is exactly dir + " [V5.0]". For example, dir "top3" requires the caption "top3 [V5.0]".
bool ZoneListPage::AccountServerRuns(const std::string& dir) const {
  const std::string caption = dir + " [V5.0]";
  for (std::uint32_t id : ProcessIdsByName("accountserver.exe").ids) {
    const platform::WindowId window = FindProcessWindow(id);
    if (window && WindowCaption(window) == caption) return true;
  }
  return false;
}

// Any answer but Yes leaves the directory, the registry and the list untouched. After Yes, the
// refresh and the completion message follow whichever of the two removals took place.
void ZoneListPage::DeleteZone() {
  if (console_.windows.ShowMessage({"是否删除该服务器？", "删除服务器", platform::MessageForm::YesNo},
                                   &window_.Window()) != platform::MessageAnswer::Yes) {
    return;
  }
  // Only a name that stays one folder below GameServer is ever deleted.
  if (const auto directory = ZoneDirectoryPath(console_.settings.serverRoot, current_.dir)) {
    RemoveDirectoryTree(*directory);
  }
  if (!current_.sectionName.empty()) {
    ZoneRegistry(console_.settings.serverRoot).RemoveZoneSection(current_.sectionName);
  }
  RefreshZoneList();
  console_.windows.ShowMessage({"删除服务器完成", "完成", platform::MessageForm::Information},
                               &window_.Window());
}

void ZoneListPage::OpenZoneFolder() {
  const auto directory = ZoneDirectoryPath(console_.settings.serverRoot, current_.dir);
  // Nothing opens when the directory name is rejected or empty.
  if (directory) CallHook(console_.hooks.openWithShell, *directory);
}

}  // namespace velkarn
