#pragma once
// The zone list "超级列表框1" on the page "主控制台": filled from the registry on every
// refresh, with the package-dependent menu items and buttons, the current zone chosen by
// a right click, and the context menu "右键编辑框" with its own delete and open-folder
// actions; the composition registers what the other items do.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gui/zone_list_view.h"
#include "operations/busy_zones.h"
#include "platform/window_system.h"
#include "settings/named_settings.h"

namespace velkarn {

// The zone list's items for starting one zone behind its port gates and stopping it.
inline constexpr char kStartZoneWhenReadyItem[] = "启动该区（按端口就绪）";
inline constexpr char kStopZoneItem[] = "停止该区";
// The zone list's items for the zone watch; the menu shows the one that applies.
inline constexpr char kWatchZoneItem[] = "监控该区（意外退出时自动重启）";
inline constexpr char kUnwatchZoneItem[] = "取消监控该区";

// What an item of the context menu does, for the zone of the right click.
struct ZoneMenuAction {
  std::string item;  // the item's text, one of the menu's
  std::function<void(const CurrentZone& zone)> run;
  // Whether the item shows for the zone a right click chose; an item without it keeps the
  // visibility the list gives it. One with it is hidden until the first right click.
  std::function<bool(const CurrentZone& zone)> shownFor;
};

// What the page needs from the console around it.
struct ZoneListPageLinks {
  platform::WindowSystem& windows;
  platform::Window& mainWindow;      // owns the menu and the message boxes
  platform::Container& consolePage;  // "主控制台"
  const NamedSettings& settings;     // read when used: they are loaded at start-up
  BusyZones& busyZones;
  // The first step of every refresh: the settings page fills its boxes again.
  std::function<void()> loadSettingsPage;
  // Shows or hides "魔域热更新" and "手游列表更改".
  std::function<void(bool visible)> setToolButtonsVisible;
  std::function<void(const std::string& folder)> openWithShell;
};

class ZoneListPage final : public ZoneListView {
 public:
  explicit ZoneListPage(ZoneListPageLinks links);

  // Adds what the items `actions` name do; the menu keeps its items and their order.
  void AddMenuActions(std::vector<ZoneMenuAction> actions);

  void RefreshZoneList() override;
  const CurrentZone& Current() const { return current_; }
  // A zone editor wrote a zone's section: it becomes the current zone and the list shows it.
  void ZoneSaved(const std::string& section) {
    current_.sectionName = section;
    RefreshZoneList();
  }

  platform::TextBox& Notes() override { return notes; }
  void ShowRunStates(std::map<std::string, std::string> texts) override;
  void ShowNotes(bool visible) override;

  platform::ListView& list;             // "超级列表框1"
  platform::RadioButton& msgPortPatch;  // "改MSG端口"
  platform::RadioButton& shellFiles;    // "生成shell"
  platform::TextBox& notes;             // "编辑框提示"
  platform::Menu& menu;                 // "右键编辑框"

 private:
  void OnRightClick();
  void OnChoose(const std::string& item);
  void ApplyPackageTable(const std::string& label);
  bool AccountServerRuns(const std::string& dir) const;
  void DeleteZone();
  void OpenZoneFolder();

  ZoneListPageLinks links_;
  CurrentZone current_;
  std::vector<ZoneMenuAction> actions_;
  std::map<std::string, std::string> runStates_;
};

}  // namespace velkarn
