/*
 * Starts and stops MySQL and the web server by launching their programs or ending their processes
 * by name. After pausing so that a process can appear or vanish, each call tells the host the
 * resulting running state. Every start and stop records its action with an empty zone and returns
 * the same result it recorded.
 */
#include "process/server_services.h"

#include "operations/action_record_file.h"
#include "packages/package_manifest.h"
#include "platform/processes.h"
#include "process/process_names.h"
#include "util/file_utils.h"

namespace velkarn {
namespace {


std::string WebServerProgram(const ServerLayout& layout) { return layout.serverRoot + "\\WEB\\ZeRovOduder.exe"; }

void TellMySqlState(OperationHost& host) { host.SharedServerChanged(SharedServer::MySql, MySqlRunning()); }
void TellWebServerState(OperationHost& host) { host.SharedServerChanged(SharedServer::WebServer, WebServerRunning()); }

// The shared servers' starts and stops are recorded on no zone.
OperationResult Recorded(RecordedActionKind kind, OperationResult result) {
  RecordAction(kind, "", result);
  return result;
}

}  // namespace

bool MySqlRunning() { return ProcessRunning(kMySqlProcessName); }
// Either program name means the database files may be open.
bool MySqlFilesInUse() { return ProcessRunning(kMySqlProcessName) || ProcessRunning("mysqld.exe"); }
bool WebServerRunning() { return ProcessRunning(kWebServerProcessName); }

OperationResult StartMySql(const ServerLayout& layout, OperationHost& host) {
  if (!FileExists(layout.mySqlDir + "\\bin\\mysqld.exe")) {
    const std::string text = "系统找不到MySql文件，请把MySql文件放在D盘主目录里！";
    host.Tell({text, "提示:", NoticeKind::Error});
    return Recorded(RecordedActionKind::MySqlStart, OperationResult::Refused(text));
  }
  // The launcher runs with the MySQL folder, trailing backslash included, as its working folder.
  platform::ShellStart(layout.mySqlDir + "\\强制启动.exe", layout.mySqlDir + "\\", "");
  // The state is read only after the 3 s pause, giving the launched server time to appear.
  host.Pause(3000);
  TellMySqlState(host);
  return Recorded(RecordedActionKind::MySqlStart, OperationResult::Done());
}

OperationResult StopMySql(OperationHost& host) {
  // The result of the termination is not looked at: the call returns Done, and the outcome shows
  // only in the state told to the host.
  TerminateOneByName(kMySqlProcessName);
  host.Pause(3000);
  TellMySqlState(host);
  return Recorded(RecordedActionKind::MySqlStop, OperationResult::Done());
}

OperationResult StartWebServer(const ServerLayout& layout, const WebServerDownload& download, OperationHost& host) {
  const std::string program = WebServerProgram(layout);
  if (!FileExists(program)) {
    // The WEB folder is made first because the download unpacks into it.
    CreateDirectoryPath(layout.serverRoot + "\\WEB");
    host.Pause(1000);
    const std::string section = FetchManifestSection(download.manifestAddress, download.manifestPublicKey, host);
    host.ShowNotes(true);
    host.AppendProgressLine(" 正在初始化设置...");
    // The program is downloaded only when it is still missing after the manifest fetch.
    if (!FileExists(program)) {
      const PackageSource source = ManifestPackage(section, 6);
      // The archive goes to the server root and is unpacked into the WEB folder.
      const DownloadJob job{source.address, layout.serverRoot + "\\ZeRovOduder.zip", layout.serverRoot + "\\WEB\\",
                            source.check};
      RunDownloadJob(job, host);
      host.Pause(1000);
    }
    host.AppendProgressLine(" 下载ZeRovOduder完成...");
    host.Pause(2000);
    host.ShowNotes(false);
    // A download that produced no program refuses the start rather than launching a missing file.
    if (!FileExists(program)) {
      const std::string text = "网站程序下载后仍然不存在，网站未能启动：" + program;
      host.Tell({text, "启动网站", NoticeKind::Error});
      return Recorded(RecordedActionKind::WebStart, OperationResult::Refused(text));
    }
  }
  // Unlike the other calls, there is no pause before the state is told.
  platform::ShellStart(program, "", "open");
  TellWebServerState(host);
  return Recorded(RecordedActionKind::WebStart, OperationResult::Done());
}

OperationResult StopWebServer(OperationHost& host) {
  TerminateOneByName(kWebServerProcessName);
  host.Pause(3000);
  TellWebServerState(host);
  return Recorded(RecordedActionKind::WebStop, OperationResult::Done());
}

}  // namespace velkarn
