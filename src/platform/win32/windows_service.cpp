/*
 * Installs, removes, starts, stops and queries Windows services through the service control
 * manager, turning Win32 errors into ServiceOutcome values. Start and stop then poll until the
 * wanted state is reached or the time runs out. RunAsService hands the process to the dispatcher,
 * and ServiceMain then runs the body with a RunningService. That object reports status, signals
 * the stop event, and sends a checkpoint every second while the body finishes.
 */
#include "platform/windows_service.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/system_error.h"
#include "platform/wide_text.h"
#include "platform/win32/scoped_handles.h"

#include <sddl.h>

namespace velkarn::platform {
namespace {

// Lets UniqueServiceHandle close manager and service handles. A null handle is skipped.
struct ServiceHandleCloser {
  void operator()(SC_HANDLE handle) const noexcept {
    if (handle) CloseServiceHandle(handle);
  }
};
using UniqueServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceHandleCloser>;

// The manager's default rights, plus start and stop for the interactive users: the
// operator needs administrator rights only to install and uninstall.
constexpr wchar_t kServiceRights[] =
    L"D:(A;;CCLCSWRPWPDTLOCRRC;;;SY)(A;;CCDCLCSWRPWPDTLOCRSDRCWDWO;;;BA)(A;;CCLCSWRPWPDTLOCRRC;;;IU)"
    L"(A;;CCLCSWLOCRRC;;;SU)";

// Lets the interactive users start and stop the service. When the manager refuses, the
// service is installed all the same and administrators start and stop it.
void AllowInteractiveStartStop(SC_HANDLE service) {
  // The descriptor is allocated by the conversion and freed with LocalFree. A failed
  // SetServiceObjectSecurity is ignored.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kServiceRights, SDDL_REVISION_1, &descriptor, nullptr)) {
    return;
  }
  SetServiceObjectSecurity(service, DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
}

// How often a wait for a state asks the manager again.
constexpr int kStatePollMs = 250;

// Reads the last error, so it has to be called straight after the failing call.
ServiceCall FromLastError() {
  switch (GetLastError()) {
    case ERROR_ACCESS_DENIED: return {ServiceOutcome::AccessDenied, {}};
    case ERROR_SERVICE_DOES_NOT_EXIST: return {ServiceOutcome::NotInstalled, {}};
    case ERROR_SERVICE_EXISTS: return {ServiceOutcome::AlreadyInstalled, {}};
    case ERROR_SERVICE_ALREADY_RUNNING: return {ServiceOutcome::AlreadyRunning, {}};
    case ERROR_SERVICE_NOT_ACTIVE: return {ServiceOutcome::NotRunning, {}};
    // Any other error becomes Failed with the system's text.
    default: return {ServiceOutcome::Failed, DescribeSystemError(LastSystemError())};
  }
}

UniqueServiceHandle OpenManager(DWORD access) {
  return UniqueServiceHandle(OpenSCManagerW(nullptr, nullptr, access));
}

// The service of that name with `access`; null with the system's error as the last error.
// Its handle stays valid once the manager's is closed.
UniqueServiceHandle OpenNamedService(const std::string& name, DWORD access) {
  const auto manager = OpenManager(SC_MANAGER_CONNECT);
  if (!manager) return UniqueServiceHandle(nullptr);
  UniqueServiceHandle service(OpenServiceW(manager.get(), ToWideText(name).c_str(), access));
  // The error is captured before anything else runs. On success it is reset to ERROR_SUCCESS, so
  // callers that check GetLastError do not see a stale value.
  const DWORD error = GetLastError();
  SetLastError(service ? ERROR_SUCCESS : error);
  return service;
}

ServiceState StateOf(DWORD state) {
  switch (state) {
    case SERVICE_STOPPED: return ServiceState::Stopped;
    case SERVICE_START_PENDING: return ServiceState::StartPending;
    case SERVICE_STOP_PENDING: return ServiceState::StopPending;
    case SERVICE_RUNNING: return ServiceState::Running;
    default: return ServiceState::Other;
  }
}

// On failure the last error is still the one from QueryServiceStatusEx.
std::optional<SERVICE_STATUS_PROCESS> CurrentStatus(SC_HANDLE service) {
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                            &needed)) {
    return std::nullopt;
  }
  return status;
}

// Waits until the service reaches `wanted`, asking every kStatePollMs up to `waitMs`.
ServiceCall WaitForState(SC_HANDLE service, DWORD wanted, int waitMs) {
  // Each pass asks once before checking the deadline. waitMs 0 gives one query and then TimedOut,
  // and waitMs 1000 gives about five queries.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    const auto status = CurrentStatus(service);
    if (!status) return FromLastError();
    if (status->dwCurrentState == wanted) return {ServiceOutcome::Done, {}};
    // A start that ends in Stopped fails at once instead of waiting out the time, and reports the
    // exit code.
    if (wanted == SERVICE_RUNNING && status->dwCurrentState == SERVICE_STOPPED) {
      return {ServiceOutcome::Failed, "服务启动后又停止了（退出码" + std::to_string(status->dwWin32ExitCode) + "）"};
    }
    if (std::chrono::steady_clock::now() >= end) return {ServiceOutcome::TimedOut, {}};
    std::this_thread::sleep_for(std::chrono::milliseconds(kStatePollMs));
  }
}

// The running service: its status handle, the stop event the body waits on, and the
// checkpoint that tells the manager a stop is still progressing.
class RunningService final : public ServiceControl {
 public:
  bool WaitForStop(int milliseconds) override {
    return WaitForSingleObject(stop_.get(), static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
  }
  // Polls the event without waiting.
  bool StopRequested() const override { return WaitForSingleObject(stop_.get(), 0) == WAIT_OBJECT_0; }

  void Report(DWORD state, DWORD waitHint = 0) {
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    // Stop and shutdown are accepted only while running.
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    status.dwWin32ExitCode = NO_ERROR;
    // Each pending report advances the checkpoint. Running and stopped reports send 0.
    status.dwCheckPoint = state == SERVICE_RUNNING || state == SERVICE_STOPPED ? 0 : ++checkPoint_;
    status.dwWaitHint = waitHint;
    SetServiceStatus(statusHandle_, &status);
  }

  // The manager's stop or shutdown: stop pending, the body told, and the checkpoint
  // advanced every second until the body has returned.
  void RequestStop() {
    // A second stop or shutdown does nothing once the event is set, so only one heartbeat thread
    // is ever started.
    if (StopRequested()) return;
    Report(SERVICE_STOP_PENDING, kServiceStopWaitHintMs);
    SetEvent(stop_.get());
    heartbeat_ = std::thread([this] {
      while (!bodyEnded_.load()) {
        // ended_ wakes the thread as soon as the body returns, instead of after the full second.
        if (WaitForSingleObject(ended_.get(), 1000) == WAIT_OBJECT_0) break;
        Report(SERVICE_STOP_PENDING, kServiceStopWaitHintMs);
      }
    });
  }

  // The thread is joined before ServiceMain reports Stopped, so no stop-pending report can follow
  // the stopped report.
  void BodyEnded() {
    bodyEnded_ = true;
    SetEvent(ended_.get());
    if (heartbeat_.joinable()) heartbeat_.join();
  }

  SERVICE_STATUS_HANDLE statusHandle_ = nullptr;

 private:
  // Manual-reset events: once set they stay signalled, so every later wait and poll sees them.
  win32::UniqueHandle stop_ = win32::AdoptHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  win32::UniqueHandle ended_ = win32::AdoptHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<bool> bodyEnded_ = false;
  std::thread heartbeat_;
  DWORD checkPoint_ = 0;
};

// What the dispatcher's callbacks reach: one service per process.
std::wstring gServiceName;
// Points to the caller's body, which stays alive because RunAsService blocks in the dispatcher.
const std::function<void(ServiceControl&)>* gBody = nullptr;

// context is the RunningService that ServiceMain registered.
DWORD WINAPI HandleControl(DWORD control, DWORD, void*, void* context) {
  auto* service = static_cast<RunningService*>(context);
  switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
      service->RequestStop();
      return NO_ERROR;
    // The status is not reported again here.
    case SERVICE_CONTROL_INTERROGATE:
      return NO_ERROR;
    default:
      return ERROR_CALL_NOT_IMPLEMENTED;
  }
}

// service lives on this stack for as long as the body runs, and the control handler reaches it
// through its context.
void WINAPI ServiceMain(DWORD, wchar_t**) {
  RunningService service;
  service.statusHandle_ = RegisterServiceCtrlHandlerExW(gServiceName.c_str(), HandleControl, &service);
  if (!service.statusHandle_) return;
  // Running at once: the work after a boot (MySQL, the zones' gates) may take minutes
  // and is done while the service already answers stops.
  service.Report(SERVICE_RUNNING);
  (*gBody)(service);
  // BodyEnded stops the heartbeat before the final report.
  service.BodyEnded();
  service.Report(SERVICE_STOPPED);
}

}  // namespace

// The requested rights are exactly the ones needed to set the description and the access list
// below.
ServiceCall InstallService(const ServiceDefinition& definition) {
  const auto manager = OpenManager(SC_MANAGER_CREATE_SERVICE);
  if (!manager) return FromLastError();
  const UniqueServiceHandle service(CreateServiceW(
      manager.get(), ToWideText(definition.name).c_str(), ToWideText(definition.displayName).c_str(),
      SERVICE_CHANGE_CONFIG | WRITE_DAC, SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
      ToWideText(definition.commandLine).c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
  if (!service) return FromLastError();
  std::wstring description = ToWideText(definition.description);
  SERVICE_DESCRIPTIONW text{description.data()};
  // A failure here is ignored, and the install still counts as Done.
  ChangeServiceConfig2W(service.get(), SERVICE_CONFIG_DESCRIPTION, &text);
  AllowInteractiveStartStop(service.get());
  return {ServiceOutcome::Done, {}};
}

ServiceCall UninstallService(const std::string& name) {
  const UniqueServiceHandle service = OpenNamedService(name, DELETE | SERVICE_QUERY_STATUS);
  if (!service) return FromLastError();
  const auto status = CurrentStatus(service.get());
  if (!status) return FromLastError();
  // Only a stopped service is deleted. Otherwise StillRunning is returned and nothing changes.
  if (status->dwCurrentState != SERVICE_STOPPED) return {ServiceOutcome::StillRunning, {}};
  if (!DeleteService(service.get())) return FromLastError();
  return {ServiceOutcome::Done, {}};
}

ServiceCall StartServiceByName(const std::string& name, int waitMs) {
  const UniqueServiceHandle service = OpenNamedService(name, SERVICE_START | SERVICE_QUERY_STATUS);
  if (!service) return FromLastError();
  // No arguments are passed. The command line given at install time is the only input.
  if (!StartServiceW(service.get(), 0, nullptr)) return FromLastError();
  return WaitForState(service.get(), SERVICE_RUNNING, waitMs);
}

ServiceCall StopServiceByName(const std::string& name, int waitMs) {
  const UniqueServiceHandle service = OpenNamedService(name, SERVICE_STOP | SERVICE_QUERY_STATUS);
  if (!service) return FromLastError();
  SERVICE_STATUS status{};
  // The stop is sent, and then the wait polls for Stopped.
  if (!ControlService(service.get(), SERVICE_CONTROL_STOP, &status)) return FromLastError();
  return WaitForState(service.get(), SERVICE_STOPPED, waitMs);
}

std::optional<ServiceStatus> QueryService(const std::string& name) {
  const UniqueServiceHandle service = OpenNamedService(name, SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG);
  if (!service) {
    // A missing service is not an error: it yields a default ServiceStatus.
    if (GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST) return ServiceStatus{};
    return std::nullopt;
  }
  const auto status = CurrentStatus(service.get());
  if (!status) return std::nullopt;
  ServiceStatus result;
  result.state = StateOf(status->dwCurrentState);
  result.processId = status->dwProcessId;
  DWORD needed = 0;
  // The first call only learns the needed size, and the second fills the buffer. If the size is 0
  // or the second call fails, command line and start type stay at their defaults.
  QueryServiceConfigW(service.get(), nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
  if (needed != 0 && QueryServiceConfigW(service.get(), config, needed, &needed)) {
    result.commandLine = FromWideText(config->lpBinaryPathName ? config->lpBinaryPathName : L"");
    result.startsWithSystem = config->dwStartType == SERVICE_AUTO_START;
  }
  return result;
}

// StartServiceCtrlDispatcherW blocks until the service stops, which keeps gServiceName and body
// valid while ServiceMain runs. It fails when the process was not started by the service control
// manager.
bool RunAsService(const std::string& name, const std::function<void(ServiceControl&)>& body) {
  gServiceName = ToWideText(name);
  gBody = &body;
  SERVICE_TABLE_ENTRYW table[] = {{gServiceName.data(), ServiceMain}, {nullptr, nullptr}};
  return StartServiceCtrlDispatcherW(table) != FALSE;
}

}  // namespace velkarn::platform
