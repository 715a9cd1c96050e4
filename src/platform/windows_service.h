#pragma once
// One Windows service of the program through the Service Control Manager: registering and
// removing it, starting and stopping it, asking its state, and running as it when the
// manager starts the process.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velkarn::platform {

enum class ServiceOutcome {
  Done,
  AccessDenied,      // the manager refused: administrator rights are needed
  NotInstalled,      // no service of that name
  AlreadyInstalled,  // a service of that name exists already
  AlreadyRunning,    // a start of a service that runs
  NotRunning,        // a stop of a service that doesn't run
  StillRunning,      // a removal of a service that hasn't stopped
  TimedOut,          // a stop or start whose state didn't arrive in time
  Failed,            // anything else: `error` says what the system said
};

struct ServiceCall {
  ServiceOutcome outcome = ServiceOutcome::Failed;
  std::string error;  // the system's words for Failed, "<text> (<code>)"
};

struct ServiceDefinition {
  std::string name;         // the key name, e.g. "VelkarnZones"
  std::string displayName;  // GBK
  std::string description;  // GBK
  std::string commandLine;  // the program path quoted, then its arguments
};

// Registers an own-process service that starts automatically with the system.
ServiceCall InstallService(const ServiceDefinition& service);

// Marks the service for deletion; StillRunning unless it is stopped.
ServiceCall UninstallService(const std::string& name);

// Asks the manager to start the service and waits up to `waitMs` for it to run.
ServiceCall StartServiceByName(const std::string& name, int waitMs);

// Sends the stop request and waits up to `waitMs` for the service to have stopped.
ServiceCall StopServiceByName(const std::string& name, int waitMs);

enum class ServiceState { NotInstalled, Stopped, StartPending, StopPending, Running, Other };

struct ServiceStatus {
  ServiceState state = ServiceState::NotInstalled;
  std::uint32_t processId = 0;  // while it runs
  std::string commandLine;      // as registered (GBK); empty when not installed
  bool startsWithSystem = false;
};

// nullopt when the manager can't be asked.
std::optional<ServiceStatus> QueryService(const std::string& name);

// The running service's side of the manager: the stop or shutdown it was asked for.
class ServiceControl {
 public:
  virtual ~ServiceControl() = default;
  // Waits up to `milliseconds`; true at once when a stop has been requested.
  virtual bool WaitForStop(int milliseconds) = 0;
  virtual bool StopRequested() const = 0;
};

// How long the manager is told a stop may take; the service ends its work well within it.
inline constexpr int kServiceStopWaitHintMs = 20000;

// Runs `body` as the service `name`: reported running at once, stopping as soon as the
// manager asks, stopped when `body` returns. False, without running `body`, when the
// process was not started by the manager.
bool RunAsService(const std::string& name, const std::function<void(ServiceControl&)>& body);

}  // namespace velkarn::platform
