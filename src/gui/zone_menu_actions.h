#pragma once
// Which page answers each item of the zone list's context menu "右键编辑框": the
// composition registers these lists with ZoneListPage::AddMenuActions once the pages exist.
// A new item goes into the menu's list in zone_list_page.cpp, its work into a member of its
// page, and its line here.

#include <functional>
#include <vector>

#include "gui/deployment_page.h"
#include "gui/service_page.h"
#include "gui/zone_list_page.h"
#include "gui/zone_watch_panel.h"
#include "zoneconfig/zone_operations.h"

namespace velkarn {

// "增加一个区" and "修改" open the zone editor in their mode.
std::vector<ZoneMenuAction> ZoneEditorMenuActions(
    std::function<void(ZoneEditorMode mode, const CurrentZone& zone)> openEditor);
std::vector<ZoneMenuAction> DeploymentMenuActions(DeploymentPage& deployment);
std::vector<ZoneMenuAction> ServiceMenuActions(ServicePage& services);
// "监控该区…" shows for a zone not watched yet, "取消监控该区" for a watched one.
std::vector<ZoneMenuAction> ZoneWatchMenuActions(ZoneWatchPanel& watch);

}  // namespace velkarn
