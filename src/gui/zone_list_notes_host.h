#pragma once
// The host of an operation whose lines go to the zone list's notes box: it passes
// everything on and shows the notes box over the list when the operation asks for it.

#include "gui/zone_list_view.h"
#include "operations/forwarding_host.h"

namespace velkarn {

class ZoneListNotesHost final : public ForwardingHost {
 public:
  ZoneListNotesHost(OperationHost& host, ZoneListView& zoneList) : ForwardingHost(host), zoneList_(zoneList) {}
  void ShowNotes(bool visible) override { zoneList_.ShowNotes(visible); }

 private:
  ZoneListView& zoneList_;
};

}  // namespace velkarn
