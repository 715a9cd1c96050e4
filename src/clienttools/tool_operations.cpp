/*
 * Runs the tool buttons. Each Open call first decides whether to act. It then has FetchMissingTool
 * download a missing program once through FetchToolPackage, and starts the program with a callback
 * from ToolLinks: shellOpen for the GM tool and startProgram for the hot-update tool. Results come
 * back as OperationResult, and a program still missing after its download is also told to the
 * host.
 */
#include "clienttools/tool_operations.h"

#include "settings/server_config.h"
#include "util/file_utils.h"
#include "zones/zone_registry.h"

namespace velkarn {
namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Starts a present tool. A start the system refused is not told, only given back.
OperationResult StartTool(const std::string& program, const std::function<bool(const std::string&)>& start) {
  // An unset callback counts as a refused start and gives the same Failed result.
  if (start && start(program)) return OperationResult::Done();
  return OperationResult::Failed("无法启动程序", program, "");
}

// Downloads a missing tool once; when its program is still missing afterwards, says so and
// gives the download's failure, if it failed.
OperationResult FetchMissingTool(const ToolPackage& tool, const ToolLinks& links, OperationHost& host,
                                 std::string_view toolName, const char* title) {
  CreateDirectoryPath(tool.folder);
  const OperationResult fetched = FetchToolPackage(tool, links, host);
  // Success is judged by the program file existing, so a download that reported failure but left
  // the program counts as done.
  if (FileExists(tool.program)) return OperationResult::Done();
  const std::string text = std::string(toolName) + "下载后仍然不存在，未能启动：" + tool.program;
  host.Tell({text, title, NoticeKind::Error});
  // A download that reported success but left no program becomes Refused with the told text; a
  // failed download keeps its own result.
  return fetched.IsDone() ? OperationResult::Refused(text) : fetched;
}

}  // namespace

std::string GmToolPackageMark(const ServerLayout& layout) {
  // When no zone section is listed the mark is empty, and OpenGmTool refuses an empty mark without
  // telling the host.
  return ZoneRegistry(layout).ListZoneSections().empty() ? std::string() : ReadPackageLabel(layout);
}

OperationResult OpenGmTool(std::string_view packageMark, const ToolLinks& links, OperationHost& host) {
  // This test comes first, so a mark containing "345" or "898" starts the tool even when it also
  // contains "1640" or "1643".
  if (!Contains(packageMark, "345") && !Contains(packageMark, "898")) {
    if (Contains(packageMark, "1640") || Contains(packageMark, "1643")) {
      host.Tell({kGmToolNotOfferedText, "信息：", NoticeKind::Plain});
      return OperationResult::Refused(kGmToolNotOfferedText);
    }
    return OperationResult::Refused("");
  }
  const ToolPackage tool = GmToolPackage(links.layout);
  if (!FileExists(tool.program)) {
    const OperationResult fetched = FetchMissingTool(tool, links, host, "GM工具", "老端Gm工具");
    if (!fetched.IsDone()) return fetched;
  }
  return StartTool(tool.program, links.shellOpen);
}

OperationResult OpenHotUpdateTool(const ToolLinks& links, OperationHost& host) {
  const ToolPackage tool = HotUpdateToolPackage(links.layout);
  if (!FileExists(tool.program)) {
    const OperationResult fetched = FetchMissingTool(tool, links, host, "魔域热更新", "魔域热更新");
    if (!fetched.IsDone()) return fetched;
  }
  return StartTool(tool.program, links.startProgram);
}

void OpenGenerator(const std::string& officialSiteAddress,
                   const std::function<void(const std::string& address)>& openAddress) {
  if (openAddress) openAddress(officialSiteAddress);
}

}  // namespace velkarn
