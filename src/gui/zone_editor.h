#pragma once
// The zone editor "增加区服": the only way zones enter DirSet.ini and change there. Opened
// modally from the zone list in add or modify mode; its save checks the fields, writes
// the zone's section, creates the zone directory and refreshes the list.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "operations/busy_zones.h"
#include "platform/window_system.h"
#include "settings/named_settings.h"
#include "gui/page_zone_config_options.h"
#include "zoneconfig/zone_operations.h"
#include "zones/zone_record.h"

namespace velkarn {

// What the editor needs from the console around it.
struct ZoneEditorLinks {
  platform::WindowSystem& windows;
  platform::Window& owner;
  const NamedSettings& settings;
  BusyZones& busyZones;
  // The addresses and choices a modify's configuration write takes.
  ZoneConfigOptionsSource configOptions;
};

class ZoneEditor {
 public:
  // `current` is the zone the list's menu was opened on; `saved` is called with the zone
  // number once the zone's section is written, for the list to make it current and refresh.
  ZoneEditor(ZoneEditorLinks links, ZoneEditorMode mode, ZoneTarget current,
             std::function<void(const std::string& section)> saved);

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
  void ShowRecord(const ZoneRecord& record);
  ZoneRecord RecordFromFields() const;
  void Save();

  ZoneEditorLinks links_;
  ZoneEditorMode mode_;
  ZoneTarget current_;
  std::function<void(const std::string& section)> saved_;
  // A save in progress: its pauses keep the window live, and a second click of the save
  // or close button must not start another save or close the window under it.
  bool saving_ = false;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<Fields> fields_;
};

}  // namespace velkarn
