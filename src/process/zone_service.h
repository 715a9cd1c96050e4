#pragma once
// The work of the Windows service that keeps the zones up while no console is open: after
// a boot it starts MySQL and the zones its settings name, behind the same gates as a zone
// start, then watches the zones of WatchedZones with the console's limits, reading the
// settings again at every look. It holds the watch's named lock while it watches, so the
// console leaves the watching to it. What it did or couldn't do comes back as notes; it
// never deletes anything, and stopping it leaves the zones running.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "operations/operation_gate.h"
#include "platform/named_lock.h"
#include "platform/windows_service.h"
#include "process/service_boot_plan.h"
#include "process/zone_watch.h"
#include "settings/named_settings.h"

namespace velkarn {

inline constexpr char kZoneServiceName[] = "VelkarnZones";

class ZoneService {
 public:
  // `settingsPath`: the VelkarnSettings.ini the service reads; `control`: the manager's
  // stop, which ends every pause of the service's work at once.
  ZoneService(std::string settingsPath, platform::ServiceControl& control);
  ~ZoneService();

  // MySQL when AutoStartMySql is 1, until it accepts TCP on my.ini's port; then the zones
  // of AutoStartZones one after another through the zone start's gates. A zone that fails
  // is noted and the next one starts. Ends early when the service is asked to stop.
  std::vector<ServiceNote> Boot();

  // One look of the watch: the settings read again (the watched zones, the limits), then
  // restarts or giving up of the zones that lost a program. Acts only with the watch's
  // lock held, which it takes when it is free.
  std::vector<ServiceNote> Look();

  bool HoldsWatchLock() const { return lock_ != nullptr; }

  // For other work the service does between its looks (the schedules): the host its own
  // steps use, the turn of the process operations, and leaving a zone stopped.
  OperationHost& Host();
  OperationGate& ProcessGate() { return processGate_; }
  void Disarm(const std::string& section);

 private:
  class ServiceHost;

  // The settings now, or nullopt with a note the first time they can't be read. The
  // notifications follow the address they name.
  std::optional<NamedSettings> ReadSettings(std::vector<ServiceNote>& notes);
  void TakeLockIfFree(std::vector<ServiceNote>& notes);
  void StartMySqlWhenReady(const NamedSettings& settings, std::vector<ServiceNote>& notes);
  // The watch for the settings' limits, made again when they changed.
  void FollowWatchSettings(const NamedSettings& settings);

  std::string settingsPath_;
  platform::ServiceControl& control_;
  std::unique_ptr<ServiceHost> host_;
  std::unique_ptr<platform::NamedLock> lock_;
  std::unique_ptr<ZoneWatch> watch_;
  std::string watchLimitsText_;  // the limits the watch was made with
  OperationGate processGate_;    // nothing else in the service starts or stops zones
  bool settingsUnreadable_ = false;
  bool lockTakenElsewhere_ = false;
};

}  // namespace velkarn
