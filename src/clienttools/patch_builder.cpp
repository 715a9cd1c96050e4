#include "clienttools/patch_builder.h"

#include "clienttools/patch_working_folder.h"
#include "clienttools/patch_zip_packer.h"
#include "packages/package_manifest.h"
#include "operations/action_record_file.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "util/file_utils.h"

namespace velkarn {
namespace {

// The archiver's exit codes 0 (done) and 1 (done with a warning) leave a whole archive.
constexpr std::uint32_t kRarLastSuccessCode = 1;

void TellPrompt(OperationHost& host, std::string text, const char* title) {
  host.Tell({std::move(text), title, NoticeKind::Plain});
}

// Packs the working folder into `temporary` with the version's packer.
OperationResult PackPatch(const PatchBuildInputs& inputs, const PatchVersion& version, const std::string& folder,
                          const std::string& temporary, OperationHost& host) {
  if (version.packer == PatchPacker::Zip) return PackFolderToZip(folder, temporary, host);
  const RarArchiveArgs args{folder, temporary, "", "", /*wait=*/true, /*showWindow=*/false, 3};
  const std::string error = RarArchive(inputs.rarProgramPath, args);
  if (!error.empty()) return OperationResult::Refused(error);
  if (!FileExists(temporary)) return OperationResult::Failed("rar没有写出补丁文件", temporary, {});
  return OperationResult::Done();
}

std::string PatchTemporaryPath(const ServerLayout& layout, const PatchVersion& version) {
  return layout.ToolFolder() + "\\" + std::string(version.name) + "patch.zip.part";
}

// Packs the patch beside the working folder and moves it over the output in one step.
OperationResult WritePatch(const PatchBuildInputs& inputs, const PatchVersion& version, const std::string& folder,
                           OperationHost& host) {
  const std::string webFolder = inputs.layout.serverRoot + "\\WEB";
  if (!DirectoryExists(webFolder)) return OperationResult::Failed("补丁的存放文件夹不存在", webFolder, {});
  const std::string output = PatchOutputPath(inputs.layout.serverRoot, version);
  const std::string temporary = PatchTemporaryPath(inputs.layout, version);
  // A build killed while packing left its temporary patch; one still open in a running
  // build can't be deleted and stays.
  for (const PatchVersion& any : PatchVersions()) platform::DeleteOneFile(PatchTemporaryPath(inputs.layout, any));
  OperationResult packed = PackPatch(inputs, version, folder, temporary, host);
  if (packed.IsDone() && !platform::MoveFileReplacing(temporary, output)) {
    packed = FileFailure("无法写入补丁文件", output);
  }
  if (!packed.IsDone()) platform::DeleteOneFile(temporary);
  return packed;
}

// The version's DLL package, named, when it could not be laid over the source patch.
OperationResult DllPackageFailure(const PatchVersion& version, const PackageSource& package,
                                  OperationResult why) {
  why.reason = std::string(version.name) + "的DLL补丁包（软件包清单第" + std::to_string(version.manifestEntry) +
               "项）不可用，补丁没有制作：" + why.reason;
  if (why.path.empty()) why.path = package.address;
  return why;
}

// Unpacks the checked source patch into the empty working folder and lays the DLL package
// over it, telling why when it stops.
OperationResult FillWorkingFolder(const PatchBuildInputs& inputs, const std::string& folder, OperationHost& host) {
  const PatchVersion& version = *inputs.version;
  if (inputs.sourcePatch.empty()) {
    TellPrompt(host, "请选择原补丁路径！！", "提示");
    return OperationResult::Refused("请选择原补丁路径！！");
  }
  if (!FileExists(inputs.sourcePatch)) {
    const std::string text = inputs.sourcePatch + "此路径不正确，请重新选择路径！！";
    TellPrompt(host, text, "提示");
    return OperationResult::Refused(text);
  }

  host.AppendProgressLine("\r\n解压原补丁中......");
  // A source patch that unpacks only in part would give the players a patch without
  // those files; the extraction has told why it stopped.
  OperationResult extracted = RunExtractJob(inputs.sourcePatch, folder, host);
  if (!extracted.IsDone()) return extracted;
  host.AppendProgressLine("解压原补丁完成......");
  host.Pause(2000);

  host.AppendProgressLine(version.lineBeforeDownload);
  const std::string section = FetchManifestSection(inputs.manifestAddress, inputs.manifestPublicKey, host);
  if (!DirectoryExists(folder + "\\ini")) {
    const std::string text = "检测到：你所选取的原补丁 不正确！ 请重新选择！";
    TellPrompt(host, text, "系统检测");
    return OperationResult::Refused(text);
  }
  const PackageSource package = ManifestPackage(section, version.manifestEntry);
  const DownloadJobResult download =
      RunDownloadJob({package.address, std::string(version.localZip), folder, package.check}, host);
  if (download.manualDownloadChosen) return OperationResult::Refused("下载失败，已选择手动下载");
  // Without its DLL package the patch would not match the zone's server.
  if (!download.result.IsDone()) return Report(host, DllPackageFailure(version, package, download.result), "提示");
  host.AppendProgressLine(version.lineAfterDownload);
  host.Pause(2000);
  return OperationResult::Done();
}

OperationResult BuildPatchInWorkingFolder(const PatchBuildInputs& inputs, OperationHost& host) {
  host.ReplaceProgressText(kPatchWelcomeText);
  if (!inputs.version) return OperationResult::Refused("没有选择要制作的补丁版本");
  const PatchVersion& version = *inputs.version;
  const std::string folder = PatchWorkingFolder(inputs.layout);

  host.Pause(1000);
  // Files left by an earlier build would otherwise be packed into this one.
  const OperationResult emptied = EmptyPatchWorkingFolder(inputs.layout);
  if (!emptied.IsDone()) return Report(host, emptied, "提示");
  host.Pause(1000);
  const OperationResult filled = FillWorkingFolder(inputs, folder, host);
  if (!filled.IsDone()) {
    // Nothing of a stopped build stays to be packed by hand or by a later build.
    Report(host, EmptyPatchWorkingFolder(inputs.layout), "提示");
    return filled;
  }

  host.AppendProgressLine("正在进行最后一步-----重铸补丁！！！");
  const OperationResult written = WritePatch(inputs, version, folder, host);
  if (!written.IsDone()) {
    if (written.outcome == OperationOutcome::Refused) {
      TellPrompt(host, written.reason, "提示");
      return written;
    }
    return Report(host, written, "提示");
  }
  host.Pause(1500);
  Report(host, RemovePatchWorkingFolder(inputs.layout), "提示");
  host.AppendProgressLine(PatchCompletionText(inputs.layout.serverRoot, version));
  return OperationResult::Done();
}

}  // namespace

OperationResult BuildPatch(const PatchBuildInputs& inputs, OperationHost& host) {
  RecordedAction recorded(RecordedActionKind::PatchBuild, "");
  return recorded.Finish(BuildPatchInWorkingFolder(inputs, host));
}

std::string RarArchive(const std::string& rarProgramPath, const RarArchiveArgs& args) {
  const RarCommandBuild built = BuildRarCommand(rarProgramPath, args);
  if (!built.error.empty()) return built.error;
  const auto window = args.showWindow ? platform::ProgramWindow::Shown : platform::ProgramWindow::Hidden;
  const std::string cannotStart = "无法启动rar程序：" + rarProgramPath;
  if (!args.wait) {
    return platform::StartProgram(built.command.program, built.command.arguments, "", window) ? "" : cannotStart;
  }
  const auto exitCode = platform::RunProgramToEnd(built.command.program, built.command.arguments, "", window);
  if (!exitCode) return cannotStart;
  if (*exitCode > kRarLastSuccessCode) return "rar压缩失败，退出代码：" + std::to_string(*exitCode);
  return {};
}

}  // namespace velkarn
