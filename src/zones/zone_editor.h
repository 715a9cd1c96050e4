#pragma once
// The zone editor "增加区服": the only way zones enter DirSet.ini and change there. Opened
// modally from the zone list in add or modify mode; its save checks the fields, writes
// the zone's section, creates the zone directory and refreshes the list.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/console.h"
#include "app/main_window.h"
#include "zones/zone_list_page.h"
#include "zones/zone_record.h"

namespace velkarn {

class ZoneEditor {
 public:
  // `writeZoneConfig` rewrites the current zone's configuration files after a modify.
  ZoneEditor(Console& console, MainWindow& mainWindow, ZoneListPage& zoneList, ZoneEditorMode mode,
             std::function<void()> writeZoneConfig);

  ~ZoneEditor();

  // Shows the editor and returns when it is closed.
  void Run();

 private:
  struct Fields;
  // The text fields with the registry keys they hold, in the order modify mode reads them.
  // A key of the zone section, the record field it fills and the box that shows it.
  struct TextField {
    const char* key;
    std::string ZoneRecord::*field;
    platform::Control* control;
  };
  std::vector<TextField> TextFields() const;
  void FillForModify();
  void SetZonePaths(const std::string& dir);
  void AutoFill();
  void Browse(platform::TextBox& box, const char* title);
  bool CheckFields();
  void Save();
  void ShowError(const std::string& text);

  Console& console_;
  ZoneListPage& zoneList_;
  ZoneEditorMode mode_;
  std::function<void()> writeZoneConfig_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<Fields> fields_;
};

}  // namespace velkarn
