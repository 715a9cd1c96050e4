/*
 * Finds the installable server packages by version or menu entry and runs an architecture
 * installation in two calls. The preparation asks before deleting an existing server root. The
 * installer downloads and unpacks the package when its template marker is missing and records its
 * label, then unpacks and starts the database when its my.ini is missing. Each public entry wraps
 * its work in a RecordedAction. Inside the installer, Note keeps the first failed step as the
 * result while later steps still run; only a failed package download returns at once.
 */
#include "deploy/architecture_install.h"

#include <array>

#include "deploy/folder_operations.h"
#include "packages/package_manifest.h"
#include "packages/zip_extraction.h"
#include "operations/action_record_file.h"
#include "operations/file_failure.h"
#include "operations/forwarding_host.h"
#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/processes.h"
#include "process/server_services.h"
#include "settings/server_config.h"
#include "util/file_utils.h"

namespace velkarn {
namespace {

// The four packages FindArchitecturePackage searches in this order; the first whose version or
// menu item matches is returned.
constexpr std::array<ArchitecturePackage, 4> kPackages = {{
    {"345", "部署345端丨原178端", 4, "345服务端"},
    {"898", "部署898端", 1, "898服务端"},
    {"1640", "部署1640端", 7, "1640服务端"},
    {"1643", "部署1643端", 8, "1643服务端"},
}};

constexpr char kInstallTitle[] = "安装服务器架构";
constexpr char kArchiveName[] = "VARazore.zip";
constexpr char kUnpackFolder[] = "D:\\";

// Tells a failed step as a line and keeps the first failure.
void Note(OperationHost& host, OperationResult& first, OperationResult step) {
  // A step that is done leaves both the host and the kept failure untouched.
  if (step.IsDone()) return;
  host.AppendProgressLine(" " + DescribeResult(step));
  // A later failure is still shown as a line but never replaces the first one kept.
  if (first.IsDone()) first = std::move(step);
}

// When this file exists the package counts as already unpacked, and RunInstaller skips the
// download and the label.
std::string TemplateMarker(const ServerLayout& layout) {
  return layout.ToolFolder() + "\\模板\\ACCServer\\AccountServer.exe";
}

}  // namespace

std::optional<ArchitecturePackage> FindArchitecturePackage(std::string_view versionOrMenuItem) {
  for (const ArchitecturePackage& package : kPackages) {
    if (package.version == versionOrMenuItem || package.menuItem == versionOrMenuItem) return package;
  }
  return std::nullopt;
}

std::string PackageArchivePath() {
  const std::string preferred = std::string("C:\\") + kArchiveName;
  // Creating a writer and abandoning it tests whether C:'s root accepts a new file, without
  // keeping the writer.
  if (auto probe = platform::FileWriter::Create(preferred)) {
    probe->Abandon();
    return preferred;
  }
  const std::string temporary = platform::TemporaryFolder();
  // With no temporary folder known, the C: path is returned even though the probe failed there.
  return temporary.empty() ? preferred : temporary + "\\" + kArchiveName;
}

namespace {

OperationResult PrepareInstall(const ArchitectureInstall& install, OperationHost& host) {
  // No server config means nothing is installed, so preparation succeeds without asking.
  if (!FileExists(install.layout.ServerConfigPath())) return OperationResult::Done();
  if (!host.Ask({"服务器架构已经安装，是否删除并重新下载并安装服务器架构？", kInstallTitle})) {
    // The empty reason marks the operator's own No, which needs no further message.
    return OperationResult::Refused("");
  }
  host.AppendProgressLine(" 正在删除原架构文件...");
  OperationResult removed = RemoveServerRoot(install.layout.serverRoot);
  if (!removed.IsDone()) {
    host.AppendProgressLine(" 原架构文件未能删除，安装已停止。");
    removed.reason = "安装已停止，" + removed.reason;
    return Report(host, std::move(removed), kInstallTitle);
  }
  host.AppendProgressLine(" 删除架构文件完成...");
  return OperationResult::Done();
}

OperationResult RunInstaller(const ArchitectureInstall& install, OperationHost& host) {
  const ServerLayout& layout = install.layout;
  OperationResult first = OperationResult::Done();
  host.Pause(1000);
  const std::string section =
      FetchManifestSection(install.manifestAddress, install.manifestPublicKey, host);
  host.AppendProgressLine(" 正在初始化设置...");

  if (!FileExists(TemplateMarker(layout))) {
    const PackageSource source = ManifestPackage(section, install.package.manifestEntry);
    // The archive is stored at PackageArchivePath and unpacked into the D: root; source.check is
    // handed to the job so the download can be checked against the manifest.
    const DownloadJob job{source.address, PackageArchivePath(), kUnpackFolder, source.check};
    OperationResult fetched = RunDownloadJob(job, host).result;
    if (!fetched.IsDone()) {
      // The zone list, the writers and the deployments believe the label: no package, no label.
      host.AppendProgressLine(" 服务端包未能安装，没有记下版本，安装已停止。");
      fetched.reason = "服务端包未能安装，没有记下版本，安装已停止：" + fetched.reason;
      return Report(host, std::move(fetched), kInstallTitle);
    }
    host.Pause(1000);
    // The label is written only after a successful download; a failure to write it is kept as the
    // result but does not stop the database steps.
    Note(host, first, SavePackageLabel(layout, install.package.label));
  }

  const std::string mySqlMarker = layout.mySqlDir + "\\my.ini";
  if (!FileExists(mySqlMarker)) {
    host.AppendProgressLine(" 正在解压数据库文件...");
    // The extraction reports to this wrapper instead of the host, so only the surrounding progress
    // lines appear.
    WithoutProgress quiet(host);
    Note(host, first, ExtractZipArchive(layout.serverRoot + "\\MYSQL.dat", kUnpackFolder, quiet).result);
    host.AppendProgressLine(" 正在安装数据库服务...");
    const std::string server = layout.mySqlDir + "\\bin\\mysqld-nt.exe";
    if (!platform::StartProgram(server, "", layout.mySqlDir + "\\bin", platform::ProgramWindow::Hidden)) {
      Note(host, first, FileFailure("无法启动数据库程序", server));
    }
    host.AppendProgressLine(" 正在启动数据库...");
    // The pause gives the started server time to come up before MySqlRunning is asked and its
    // state passed to the host.
    host.Pause(4000);
    host.SharedServerChanged(SharedServer::MySql, MySqlRunning());
  }
  return first;
}

}  // namespace

// The installation's line: the preparation's when it stops the installation, the
// installer's otherwise.
OperationResult PrepareArchitectureInstall(const ArchitectureInstall& install, OperationHost& host) {
  RecordedAction recorded(RecordedActionKind::Install, "");
  OperationResult prepared = PrepareInstall(install, host);
  // Finish is called here only when preparation stops the installation; a successful preparation
  // leaves the record to RunArchitectureInstaller.
  return prepared.IsDone() ? prepared : recorded.Finish(std::move(prepared));
}

OperationResult RunArchitectureInstaller(const ArchitectureInstall& install, OperationHost& host) {
  RecordedAction recorded(RecordedActionKind::Install, "");
  return recorded.Finish(RunInstaller(install, host));
}

}  // namespace velkarn
