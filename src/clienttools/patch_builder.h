#pragma once
// The patch builder: unpacks the operator's source client patch into the working folder
// <ServerRoot>\Tool\补丁, lays the version's DLL package from the package manifest over
// it, and packs the result as <ServerRoot>\WEB\<version>patch.zip, telling each step in
// the monitor box. And the RAR archiver that packs the 898 patch.

#include <optional>
#include <string>
#include <string_view>

#include "clienttools/patch_rar_command.h"
#include "clienttools/patch_versions.h"
#include "packages/download_job.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

inline constexpr char kPatchWelcomeText[] =
    "欢迎使用补丁制作！\r\n请选择原补丁和要制作的版本，然后点击“制 作 补 丁 启  动”。\r\n";

struct PatchBuildInputs {
  ServerLayout layout;
  std::optional<PatchVersion> version;  // the first selected radio button; none: nothing is built
  std::string sourcePatch;              // the source patch ZIP, as "补丁路径_局1" holds it
  std::string manifestAddress;
  std::string manifestPublicKey;
  std::string rarProgramPath;           // the archiver of the 898 patch; empty: not set up
};

// Builds the patch. The monitor box starts afresh with kPatchWelcomeText
// (host.ReplaceProgressText), lines go to host.AppendProgressLine, the packer's progress to
// host.SetProgress, and the checks of the source patch to boxes titled "提示" and "系统检测".
// The source patch is unpacked with RunExtractJob, the DLL package fetched with
// RunDownloadJob. Every build starts from an empty working folder
// (clienttools/patch_working_folder.h) and stops when it can't be emptied. A build that
// stops before packing (a refused source patch, a DLL package that failed to download,
// check or unpack, which is named) leaves the working folder empty. The patch is packed
// into a temporary file in <ServerRoot>\Tool and moved over the output only when it is
// whole, so a failed build leaves any earlier patch as it was; a failure is told (title
// "提示") and no completion text is written. Done only when the patch was written and the
// completion text appended.
OperationResult BuildPatch(const PatchBuildInputs& inputs, OperationHost& host);

// Runs the RAR archiver with the command line of BuildRarCommand: when `args.wait`, until
// it ends. Gives the empty text, or what the operator is told: the RAR program path is
// empty ("rar路径不存在，请确认是否初始化成功"), the archiver can't be started, or it
// ended with an error code.
std::string RarArchive(const std::string& rarProgramPath, const RarArchiveArgs& args);

}  // namespace velkarn
