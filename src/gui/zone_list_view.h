#pragma once
// What the pages beside the zone list see of it: the zone a right click chose, handed to
// the menu's actions as a value, and the few things an operation's page does with the
// list (the notes box in its place, its run state column, a refresh). No page reads the
// list's cells: an action looks its zone up by section.

#include <map>
#include <string>

#include "platform/window_system.h"
#include "zones/zone_record.h"

namespace velkarn {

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

class ZoneListView {
 public:
  // Zone list columns, addressed by number elsewhere too.
  enum ColumnIndex {
    kZoneNumber = 0, kServerName, kAccPort, kMsgPort, kPointPort, kDatabase,
    kPackageLabel, kProgramState, kDir, kDatabaseState, kRunState
  };

  // The notes box "编辑框提示", where an operation's lines go.
  virtual platform::TextBox& Notes() = 0;
  // The notes box and the list share one place: while an operation's lines show, the
  // notes box stands there alone and the list is hidden, and the other way round.
  virtual void ShowNotes(bool visible) = 0;
  virtual void RefreshZoneList() = 0;
  // The run state column, by section; kept for the rows of later refreshes.
  virtual void ShowRunStates(std::map<std::string, std::string> texts) = 0;

 protected:
  ~ZoneListView() = default;
};

}  // namespace velkarn
