#pragma once
// The zone watch in the console: the zone list's run state column, refreshed every few
// seconds by a worker, with each restart of a watched zone in it as it runs (its newest
// progress line) and its outcome afterwards (when it restarted, or why it didn't); the
// menu items that watch a zone (after saying what the watch will do) or stop watching it,
// kept in the settings file; and the box that tells the operator a zone was given up. The
// operator's own stops disarm the watch first. While the zone service holds the watch's
// named lock, the panel restarts nothing: it shows the states of its own looks, "（服务监控）"
// for the zones of WatchedZones, and its items change WatchedZones, which the service
// reads again at its next look.

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "operations/polling_thread.h"
#include "platform/window_system.h"
#include "gui/service_page.h"
#include "gui/zone_list_view.h"
#include "process/mysql_stop_watch.h"
#include "process/zone_watch.h"
#include "settings/named_settings.h"

namespace velkarn {

struct ZoneWatchPanelLinks {
  platform::WindowSystem& windows;
  platform::Window& mainWindow;
  ZoneListView& zoneList;  // its run state column
  ServicePage& services;
  const NamedSettings& settings;  // read by Begin, once they are loaded
  std::string programDirectory;   // where the settings file keeps the watched zones
};

class ZoneWatchPanel {
 public:
  explicit ZoneWatchPanel(ZoneWatchPanelLinks links);
  ~ZoneWatchPanel();

  // Starts looking, with the watched zones and limits of the settings.
  void Begin();

  // Which of the zone list's items applies to a zone: none before Begin or without a zone.
  bool CanWatch(const std::string& section) const;
  bool CanUnwatch(const std::string& section) const;
  // Watches a zone, once the operator agreed to what the watch will do, or stops watching
  // it; the settings file keeps the watched zones.
  void WatchZone(const std::string& section);
  void UnwatchZone(const std::string& section);
  // The operator stops a zone ("" for all): the watch leaves it stopped.
  void Disarm(const std::string& section);

 private:
  class ZoneNoteHost;

  void Look(PollingThread& thread);
  // The process turn for a decided restart or stop, once the operator's operation has
  // ended; nullopt when the watch is being stopped.
  std::optional<OperationGate::Turn> TakeTurn(PollingThread& thread);
  void SaveWatchedZones(const std::vector<std::string>& sections);
  // The watched zones the settings file holds now, as the zone service reads them.
  std::vector<std::string> SavedWatchedZones() const;
  // Before a look: whether the zone service watches. When that changes, the panel's own
  // watch takes over the settings' zones or leaves them to the service.
  bool FollowServiceWatch();
  void ShowStates(const ZoneRunStates& states);
  void NoteRestart(const ZoneWatchReport& report);
  // The report of a restart or a giving up: in the column, and a box for a giving up.
  void ShowReport(const ZoneWatchReport& report);

  ZoneWatchPanelLinks links_;
  std::unique_ptr<ZoneWatch> watch_;
  std::unique_ptr<PollingThread> looks_;
  // Touched by the looks' worker only: the states of the last look, and what the column
  // adds to a watched zone's state (a restart's newest line, then its outcome).
  ZoneRunStates lastStates_;
  std::map<std::string, std::string> restartNotes_;
  std::vector<std::string> serviceWatched_;  // the service's zones at the last look
  std::atomic<bool> serviceWatching_ = false;
  MySqlStopWatch mySqlStops_;  // touched by the looks' worker only
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velkarn
