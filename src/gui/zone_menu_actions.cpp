/*
 * Builds the lists of context-menu actions that the composition hands to
 * ZoneListPage::AddMenuActions, one list per page that does the work. Each entry pairs an item
 * text with a lambda that passes the right-clicked zone to that page. Only the watch items also
 * carry a shownFor test. The lambdas hold references to the pages, so each page must outlive the
 * menu that keeps them.
 */
#include "gui/zone_menu_actions.h"

namespace velkarn {

std::vector<ZoneMenuAction> ZoneEditorMenuActions(
    std::function<void(ZoneEditorMode mode, const CurrentZone& zone)> openEditor) {
  // Each lambda keeps its own copy of openEditor; the item only picks the mode.
  return {{"增加一个区", [openEditor](const CurrentZone& zone) { openEditor(ZoneEditorMode::Add, zone); }},
          {"修改", [openEditor](const CurrentZone& zone) { openEditor(ZoneEditorMode::Modify, zone); }}};
}

std::vector<ZoneMenuAction> DeploymentMenuActions(DeploymentPage& deployment) {
  // These entries leave shownFor empty, so their items keep the visibility the list gives them.
  return {{"部署该区服务端", [&deployment](const CurrentZone& zone) { deployment.DeployZone(zone); }},
          {"部署该区数据库", [&deployment](const CurrentZone& zone) { deployment.DeployZoneDatabase(zone); }},
          {"部署所有区MYSQL", [&deployment](const CurrentZone&) { deployment.DeployAllZoneDatabases(); }},
          {"备份该区数据库", [&deployment](const CurrentZone& zone) { deployment.BackUpCurrentDatabase(zone); }},
          {"恢复该区数据库…", [&deployment](const CurrentZone& zone) { deployment.RestoreCurrentDatabase(zone); }}};
}

std::vector<ZoneMenuAction> ServiceMenuActions(ServicePage& services) {
  return {{"启动该区Acc服务端", [&services](const CurrentZone& zone) { services.StartAccServer(zone); }},
          {"启动该区手游服务端", [&services](const CurrentZone& zone) { services.StartMobileServer(zone); }},
          {"启动该区假人系统", [&services](const CurrentZone& zone) { services.StartBots(zone); }},
          {"启动所有区服务器", [&services](const CurrentZone&) { services.StartEveryZone(); }},
          {"停止所有区服务器", [&services](const CurrentZone&) { services.StopEveryZone(); }},
          {kStartZoneWhenReadyItem, [&services](const CurrentZone& zone) { services.StartWhenReady(zone); }},
          {kStopZoneItem, [&services](const CurrentZone& zone) { services.StopZone(zone); }}};
}

std::vector<ZoneMenuAction> ZoneWatchMenuActions(ZoneWatchPanel& watch) {
  // Each watch item pairs its action with the panel's test, so the menu shows watch or unwatch by
  // the zone's current state.
  return {{kWatchZoneItem, [&watch](const CurrentZone& zone) { watch.WatchZone(zone.sectionName); },
           [&watch](const CurrentZone& zone) { return watch.CanWatch(zone.sectionName); }},
          {kUnwatchZoneItem, [&watch](const CurrentZone& zone) { watch.UnwatchZone(zone.sectionName); },
           [&watch](const CurrentZone& zone) { return watch.CanUnwatch(zone.sectionName); }}};
}

}  // namespace velkarn
