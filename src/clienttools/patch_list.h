#pragma once
// The saved paths of the patch pages (section "Eail_bak" of the server root's Config.ini:
// "buding" the patch list text file, "budingDLL" the source patch ZIP) and the patch
// list, a text file the operator edits on the page "列表编辑".

#include <optional>
#include <string>
#include <string_view>

#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

inline constexpr char kPatchListSaved[] = "补丁文本保存成功！";
inline constexpr char kPatchListNotSaved[] = "补丁文本保存失败！";

struct PatchPageData {
  std::string listPath;         // "补丁路径_局", and the current patch list path
  std::string sourcePatchPath;  // "补丁路径_局1"
  std::string listContent;      // "编辑框_补丁内容": the list file's bytes, empty when unreadable
};

// Both saved paths and the content of the patch list file.
PatchPageData LoadPatchPage(const ServerLayout& layout);

// Writes `content` as it is (GBK, no marker) over the file at `listPath`, in one move, and
// tells "补丁文本保存成功！" or "补丁文本保存失败！" (title "提示：", no icon).
OperationResult SavePatchList(const std::string& listPath, std::string_view content, OperationHost& host);

// Saves the chosen list file as "buding" (cancelled: the empty path) and loads the page
// again. A Config.ini that can't be written is told; the page is loaded all the same.
PatchPageData BrowsePatchList(const ServerLayout& layout, const std::optional<std::string>& chosen,
                              OperationHost& host);

// Saves a chosen source patch as "budingdll" and gives the path for "补丁路径_局1";
// nullopt when the dialog was cancelled (nothing is written then).
std::optional<std::string> BrowseSourcePatch(const ServerLayout& layout, const std::optional<std::string>& chosen,
                                             OperationHost& host);

}  // namespace velkarn
