#pragma once
// The shared MySQL server and the small web server: their status by process name, start,
// stop, the reinstallation of MySQL from the package's MYSQL.dat, and the first-time
// download of the web server program.

#include <functional>
#include <string>

#include "packages/download_job.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

inline constexpr char kMySqlProcessName[] = "mysqld-nt.exe";
inline constexpr char kWebServerProcessName[] = "ZeRovOduder.exe";

// Whether a server process runs, by its executable name.
bool MySqlRunning();
bool WebServerRunning();

// Refused with its box when "<MySqlDir>\bin\mysqld.exe" is missing; otherwise starts
// "强制启动.exe" in the MySQL folder, waits 3 s and tells the host MySQL's state.
OperationResult StartMySql(const ServerLayout& layout, OperationHost& host);

// Ends one MySQL server process, waits 3 s and tells the host MySQL's state.
OperationResult StopMySql(OperationHost& host);

// Stops MySQL, deletes the MySQL folder (only a real folder strictly below a drive root
// that doesn't hold the server root), unpacks MYSQL.dat into "D:\" and starts MySQL again,
// with its lines in the notes box (host.ShowNotes). The database backups survive it: refused while the
// backup folder lies within the MySQL folder, and before anything is stopped or deleted
// the backups earlier versions left in <MySqlDir>\backup are moved into the backup folder
// (a failed move ends the reinstallation with nothing deleted). The notes name the zone
// databases the deletion takes with it. A deletion that is refused or fails is told, and
// the steps after it still run.
OperationResult ReinstallMySql(const ServerLayout& layout, OperationHost& host);

struct WebServerDownload {
  std::string manifestAddress;
  std::string manifestPublicKey;
  std::function<DownloadJobResult(const DownloadJob&)> runDownloadJob;
};

// Starts "<ServerRoot>\WEB\ZeRovOduder.exe"; when it is missing, downloads it once through
// the manifest's entry 6 first. Refused, and told, when it is still missing afterwards.
// Tells the host the web server's state once started.
OperationResult StartWebServer(const ServerLayout& layout, const WebServerDownload& download, OperationHost& host);

// Ends one web server process, waits 3 s and tells the host the web server's state.
OperationResult StopWebServer(OperationHost& host);

}  // namespace velkarn
