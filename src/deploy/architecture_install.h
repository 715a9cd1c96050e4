#pragma once
// Installing the server architecture of one package version: the package downloaded
// through the download job and unpacked into "D:\", its label recorded in Config.ini, the
// MySQL files that come with it unpacked and MySQL started. A reinstall deletes the server
// root first.

#include <optional>
#include <string>
#include <string_view>

#include "packages/download_job.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

struct ArchitecturePackage {
  std::string_view version;    // "345", "898", "1640", "1643"
  std::string_view menuItem;   // its entry in the menu "部署程序"
  int manifestEntry = 0;
  std::string_view label;      // written to Eail_bak/biaoshi
};

// The package of a version number or a menu entry; nullopt for "部署165X端" and anything
// else without an installation.
std::optional<ArchitecturePackage> FindArchitecturePackage(std::string_view versionOrMenuItem);

struct ArchitectureInstall {
  ServerLayout layout;
  ArchitecturePackage package;
  std::string manifestAddress;
  std::string manifestPublicKey;
};

// The operator's side: when an architecture is installed, asks whether to delete it and
// install again, and on Yes deletes the server root. Refused when the operator declines or
// the server root may not be deleted; failed when its deletion stopped half way, naming
// what is left. Either is told, and the installation must not go on.
OperationResult PrepareArchitectureInstall(const ArchitectureInstall& install, OperationHost& host);

// The installer: fetch the manifest, download and unpack the package when its template is
// missing (RunDownloadJob) and record its label, then unpack and start MySQL when its
// my.ini is missing and tell the host MySQL's state.
// A package that was not downloaded, checked against the manifest and unpacked stops the
// installation, told as a line and a box: no label is written and MySQL is left alone.
// The other steps run as the installation always did; their failures are told as lines
// and the first one is the result.
OperationResult RunArchitectureInstaller(const ArchitectureInstall& install, OperationHost& host);

// Where the package archive is stored during the download: "C:\VARazore.zip", or the same
// name in the system's temporary folder when drive C:'s root takes no new file.
std::string PackageArchivePath();

}  // namespace velkarn
