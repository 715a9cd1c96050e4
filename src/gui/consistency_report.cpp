/*
 * Runs CheckZones on the layout and presents the findings in one of two ways: as a report window,
 * or as a yes/no question about one section's port clashes through an OperationHost. Both forms
 * render findings with ConsistencyReportText.
 */
#include "gui/consistency_report.h"

#include "zoneconfig/zone_consistency_reader.h"

namespace velkarn {

std::unique_ptr<platform::Window> ShowConsistencyReport(platform::WindowSystem& windows, platform::Window& owner,
                                                        const ServerLayout& layout) {
  const std::vector<ConsistencyFinding> findings = CheckZones(layout);
  auto window = windows.MakeWindow({"区服一致性检查", "区服一致性检查", 640, 360, false, false, true}, &owner);
  // For 3 findings the summary reads "发现 3 处问题：".
  const std::string summary = findings.empty() ? "没有发现问题：端口、目录、数据库和配置文件都与登记一致。"
                                               : "发现 " + std::to_string(findings.size()) + " 处问题：";
  window->AddLabel({"标签_检查结果", summary, {12, 10, 616, 20}});
  window->AddTextBox({{"编辑框_检查报告", ConsistencyReportText(findings), {12, 36, 616, 278}}, true, false, true});
  // The caller owns the unique_ptr, so the close button keeps a raw pointer.
  platform::Window* shown = window.get();
  window->AddButton({"按钮_关闭", "关闭", {536, 322, 92, 28}}).onClick = [shown] { shown->Close(); };
  window->Show();
  return window;
}

bool ConfirmDespitePortClashes(const ServerLayout& layout, std::string_view section, OperationHost& host) {
  // Checks every zone on each call, then keeps only the clashes that concern `section`.
  const std::vector<ConsistencyFinding> clashes = PortClashesConcerning(CheckZones(layout), section);
  // With no clash it goes on without asking; otherwise the operator's answer decides.
  if (clashes.empty()) return true;
  return host.Ask({"发现端口冲突，冲突的程序将无法同时运行：\r\n\r\n" + ConsistencyReportText(clashes) +
                       "\r\n是否仍然继续？",
                   "区服一致性检查", QuestionKind::YesNo});
}

}  // namespace velkarn
