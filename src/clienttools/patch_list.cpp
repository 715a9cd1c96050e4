/*
 * Keeps the patch pages' two saved paths in the server Config.ini under one section, and loads or
 * saves the patch list file. The browse functions write the chosen path first, then read it back
 * through LoadPatchPage or return it, so the page shows what was stored.
 */
#include "clienttools/patch_list.h"

#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "util/profile_file.h"

namespace velkarn {
namespace {

constexpr char kSection[] = "Eail_bak";
constexpr char kListKey[] = "buding";
constexpr char kSourcePatchKey[] = "budingdll";

// Writes one saved path; a failure is told as an error box.
void SavePath(const ServerLayout& layout, const char* key, const std::string& value, OperationHost& host) {
  const ProfileFile config(layout.ServerConfigPath());
  // A failed write is only reported; SavePath returns nothing, so its callers go on regardless.
  if (!config.Write(kSection, key, value)) Report(host, FileFailure("无法写入文件", config.Path()), "提示");
}

}  // namespace

PatchPageData LoadPatchPage(const ServerLayout& layout) {
  const ProfileFile config(layout.ServerConfigPath());
  PatchPageData data;
  data.listPath = config.Read(kSection, kListKey);
  data.sourcePatchPath = config.Read(kSection, "budingDLL");
  // An unreadable list file gives empty content rather than a failure; an empty saved path skips
  // the read.
  if (!data.listPath.empty()) data.listContent = platform::ReadFileBytes(data.listPath).value_or("");
  return data;
}

OperationResult SavePatchList(const std::string& listPath, std::string_view content, OperationHost& host) {
  if (!platform::ReplaceFileBytes(listPath, content)) {
    host.Tell({kPatchListNotSaved, "提示：", NoticeKind::Plain});
    return FileFailure(kPatchListNotSaved, listPath);
  }
  host.Tell({kPatchListSaved, "提示：", NoticeKind::Plain});
  return OperationResult::Done();
}

PatchPageData BrowsePatchList(const ServerLayout& layout, const std::optional<std::string>& chosen,
                              OperationHost& host) {
  // A cancelled dialog still writes, clearing the saved list path.
  SavePath(layout, kListKey, chosen.value_or(""), host);
  return LoadPatchPage(layout);
}

std::optional<std::string> BrowseSourcePatch(const ServerLayout& layout, const std::optional<std::string>& chosen,
                                             OperationHost& host) {
  if (!chosen) return std::nullopt;
  SavePath(layout, kSourcePatchKey, *chosen, host);
  return chosen;
}

}  // namespace velkarn
