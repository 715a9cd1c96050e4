#pragma once
// The zone list "超级列表框1" on the page "主控制台": filled from the registry on every
// refresh, with the package-dependent menu items and buttons, the current zone chosen by
// a right click, and the context menu "右键编辑框" with its add, modify, delete and
// open-folder actions.

#include <functional>
#include <map>
#include <string>

#include "operations/busy_zones.h"
#include "platform/window_system.h"
#include "settings/named_settings.h"
#include "zoneconfig/zone_operations.h"

namespace velkarn {

// The zone list's items for starting one zone behind its port gates and stopping it.
inline constexpr char kStartZoneWhenReadyItem[] = "启动该区（按端口就绪）";
inline constexpr char kStopZoneItem[] = "停止该区";
// The zone list's items for the zone watch; the menu shows the one that applies.
inline constexpr char kWatchZoneItem[] = "监控该区（意外退出时自动重启）";
inline constexpr char kUnwatchZoneItem[] = "取消监控该区";

// The zone of the last right click, as its row showed it.
struct CurrentZone {
  std::string sectionName;   // column 0
  std::string dir;           // column 8
  std::string databaseName;  // column 5
  std::string packageLabel;  // column 6
  std::string programState;  // column 7
  std::string databaseState;  // column 9

  ZoneTarget Target() const { return {sectionName, dir}; }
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

class ZoneListPage {
 public:
  // Zone list columns, addressed by number elsewhere too.
  enum ColumnIndex {
    kZoneNumber = 0, kServerName, kAccPort, kMsgPort, kPointPort, kDatabase,
    kPackageLabel, kProgramState, kDir, kDatabaseState, kRunState
  };

  explicit ZoneListPage(ZoneListPageLinks links);

  void RefreshZoneList();
  const CurrentZone& Current() const { return current_; }
  // A zone editor wrote a zone's section: it becomes the current zone and the list shows it.
  void ZoneSaved(const std::string& section) {
    current_.sectionName = section;
    RefreshZoneList();
  }

  // The run state column, by section; kept for the rows of later refreshes.
  void ShowRunStates(std::map<std::string, std::string> texts);

  // The notes box and the list share one place in the group: while an operation's lines
  // show, the notes box stands there alone and the list is hidden, and the other way round.
  void ShowNotes(bool visible);

  // Actions of the context menu that other subsystems provide, by item text.
  std::map<std::string, std::function<void()>, std::less<>> menuActions;
  // Called with the current zone chosen, just before the menu pops up.
  std::function<void()> beforeMenu;
  std::function<void(ZoneEditorMode)> openZoneEditor;

  platform::ListView& list;             // "超级列表框1"
  platform::RadioButton& msgPortPatch;  // "改MSG端口"
  platform::RadioButton& shellFiles;    // "生成shell"
  platform::TextBox& notes;             // "编辑框提示"
  platform::Menu& menu;                 // "右键编辑框"

 private:
  void OnRightClick();
  void ApplyPackageTable(const std::string& label);
  bool AccountServerRuns(const std::string& dir) const;
  void DeleteZone();
  void OpenZoneFolder();

  ZoneListPageLinks links_;
  CurrentZone current_;
  std::map<std::string, std::string> runStates_;
};

}  // namespace velkarn
