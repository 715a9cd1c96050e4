#pragma once
// The shared MySQL server and the small web server: their status by process name, start,
// stop, and the first-time download of the web server program.

#include <string>

#include "packages/download_job.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

inline constexpr char kMySqlProcessName[] = "mysqld-nt.exe";
inline constexpr char kWebServerProcessName[] = "ZeRovOduder.exe";

// Whether a server process runs, by its executable name compared exactly: what the status
// displays show and what a zone start requires of MySQL.
bool MySqlRunning();
bool WebServerRunning();

// Whether a MySQL server of either program name ("mysqld-nt.exe", "mysqld.exe") runs, so
// that its database files may be open: backups and restores wait for none.
bool MySqlFilesInUse();

// Refused with its box when "<MySqlDir>\bin\mysqld.exe" is missing; otherwise starts
// "强制启动.exe" in the MySQL folder, waits 3 s and tells the host MySQL's state.
OperationResult StartMySql(const ServerLayout& layout, OperationHost& host);

// Ends one MySQL server process, waits 3 s and tells the host MySQL's state.
OperationResult StopMySql(OperationHost& host);

// Where the web server program is downloaded from.
struct WebServerDownload {
  std::string manifestAddress;
  std::string manifestPublicKey;
};

// Starts "<ServerRoot>\WEB\ZeRovOduder.exe"; when it is missing, downloads it once through
// the manifest's entry 6 first (RunDownloadJob). Refused, and told, when it is still
// missing afterwards.
// Tells the host the web server's state once started.
OperationResult StartWebServer(const ServerLayout& layout, const WebServerDownload& download, OperationHost& host);

// Ends one web server process, waits 3 s and tells the host the web server's state.
OperationResult StopWebServer(OperationHost& host);

}  // namespace velkarn
