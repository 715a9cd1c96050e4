#pragma once
// The zone list "超级列表框1" on the page "主控制台": rebuilt from DirSet.ini on every
// refresh, with the package-dependent menu items and buttons, the current zone chosen by
// a right click, and the context menu "右键编辑框" with its add, modify, delete and
// open-folder actions.

#include <functional>
#include <map>
#include <string>

#include "app/console.h"
#include "app/main_window.h"

namespace velkarn {

// The zone of the last right click, as its row showed it.
struct CurrentZone {
  std::string sectionName;   // column 0
  std::string dir;           // column 8
  std::string databaseName;  // column 5
  std::string packageLabel;  // column 6
  std::string programState;  // column 7
  std::string databaseState;  // column 9
};

enum class ZoneEditorMode { Add, Modify };

class ZoneListPage {
 public:
  // Zone list columns, addressed by number elsewhere too.
  enum ColumnIndex {
    kZoneNumber = 0, kServerName, kAccPort, kMsgPort, kPointPort, kDatabase,
    kPackageLabel, kProgramState, kDir, kDatabaseState
  };

  ZoneListPage(Console& console, MainWindow& window, std::function<void()> loadSettingsPage);

  void RefreshZoneList();
  const CurrentZone& Current() const { return current_; }
  // The zone editor's save makes the saved zone the current one.
  void SetCurrentSection(const std::string& section) { current_.sectionName = section; }
  // A key of the current zone's section, read afresh.
  std::string ReadZoneValue(const std::string& key) const;
  // The package label: biaoshi of Eail_bak in <ServerRoot>\config\Config.ini.
  std::string PackageLabel() const;

  // Actions of the context menu that other subsystems provide, by item text.
  std::map<std::string, std::function<void()>, std::less<>> menuActions;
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

  Console& console_;
  MainWindow& window_;
  std::function<void()> loadSettingsPage_;
  CurrentZone current_;
};

}  // namespace velkarn
