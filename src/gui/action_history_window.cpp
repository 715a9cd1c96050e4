/*
 * Builds the window that lists the action record. A zone filter is filled from the zones of every
 * entry, and a six-column list gets its rows from ReadActionRecord, with the record's words
 * swapped for their display names. Item 0 of the filter stands for all zones; choosing any item
 * reads the record again for that zone and refills the list. The handlers keep references to
 * controls the window holds, and a raw pointer to the window for the close button.
 */
#include "gui/action_history_window.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "operations/action_record_file.h"

namespace velkarn {
namespace {

using Words = std::pair<std::string_view, const char*>;

// The record's words as the window shows them.
constexpr std::array<Words, 18> kActionNames = {{
    {"start", "启动"},
    {"stop", "停止"},
    {"restart", "监控重启"},
    {"give-up", "监控放弃"},
    {"install", "安装架构"},
    {"deploy", "部署服务端"},
    {"deploy-db", "部署数据库"},
    {"backup", "备份数据库"},
    {"restore", "恢复数据库"},
    {"patch-build", "制作补丁"},
    {"update", "程序更新"},
    {"mysql-start", "启动MySQL"},
    {"mysql-stop", "停止MySQL"},
    {"web-start", "启动Web服务"},
    {"web-stop", "停止Web服务"},
    {"schedule-restart", "计划重启"},
    {"maintenance", "计划维护"},
    {"notify", "发送通知"},
}};
constexpr std::array<Words, 4> kOutcomeNames = {
    {{"done", "完成"}, {"refused", "拒绝"}, {"failed", "失败"}, {"skipped", "跳过"}}};
constexpr std::array<Words, 3> kFrontEndNames = {{{"console", "控制台"}, {"velkarnctl", "velkarnctl"}, {"service", "服务"}}};

// Linear search of the pairs. A word missing from the table is shown as it stands, so an outcome
// "failed" gets its display name while an unknown "timeout" stays "timeout".
template <std::size_t N>
std::string Shown(const std::array<Words, N>& names, const std::string& word) {
  for (const auto& [known, name] : names) {
    if (known == word) return name;
  }
  return word;
}

// A reason's lines side by side in one cell.
std::string OneLine(std::string_view text) {
  std::string line;
  // Drops '\r' and turns '\n' into a space, so "a\r\nb" becomes "a b" with one space rather than
  // two.
  for (const char c : text) {
    if (c != '\r') line += c == '\n' ? ' ' : c;
  }
  return line;
}

// Zone numbers in numeric order, other sections after them by their text.
bool ZoneOrder(const std::string& a, const std::string& b) {
  // Orders by length first and by text only on equal lengths. "9" comes before "10" because size 1
  // < 2, although plain string order would put "10" first; "12" and "13" fall back to text order.
  return std::make_pair(a.size(), a) < std::make_pair(b.size(), b);
}

// The entries of one zone (all when empty) as the list's rows.
void FillList(platform::ListView& list, const std::string& programFolder, const std::string& zone) {
  // Cleared first, so each choice replaces the rows instead of adding to them.
  list.ClearRows();
  // Reads the record again on every call, so entries written since the window opened appear when a
  // filter item is chosen again.
  for (const ActionEntry& entry : ReadActionRecord(programFolder, {zone, ""})) {
    std::string time = entry.time;
    // Every 'T' is replaced, so a stamp with 'T' between date and time shows a space there.
    std::replace(time.begin(), time.end(), 'T', ' ');
    list.AddRow({time, entry.zone, Shown(kActionNames, entry.action), Shown(kOutcomeNames, entry.outcome),
                 OneLine(entry.reason), Shown(kFrontEndNames, entry.frontEnd)});
  }
}

}  // namespace

std::unique_ptr<platform::Window> ShowActionHistory(platform::WindowSystem& windows, platform::Window& owner,
                                                    const std::string& programFolder) {
  auto window = windows.MakeWindow({"操作记录", "操作记录", 760, 390, false, false, true}, &owner);
  window->AddLabel({"标签_区号", "区号：", {12, 13, 40, 20}});
  platform::ComboBox& filter = window->AddComboBox({"组合框_区号", "", {52, 10, 120, 22}});
  platform::ListView& list = window->AddListView(
      {{"超级列表框_操作记录", "", {12, 40, 736, 300}},
       {{"时间", 140}, {"区号", 50}, {"操作", 90}, {"结果", 50}, {"原因", 306}, {"前端", 80}},
       {}});
  // Index 0 must stay the all-zones item, because the choose handler treats index 0 as "no zone".
  filter.AddItem(kAllZonesFilter);
  // The set drops duplicate zones and keeps them in ZoneOrder, so each zone appears once in the
  // filter.
  std::set<std::string, decltype(&ZoneOrder)> zones(&ZoneOrder);
  for (const ActionEntry& entry : ReadActionRecord(programFolder, {})) {
    // Entries without a zone are skipped so the filter gets no blank item.
    if (!entry.zone.empty()) zones.insert(entry.zone);
  }
  for (const std::string& zone : zones) filter.AddItem(zone);
  filter.ChooseItem(0);
  // programFolder is captured by value because the parameter's reference ends when this function
  // returns. filter and list are references into the window and last as long as it does.
  filter.onChoose = [&filter, &list, programFolder](int index) {
    FillList(list, programFolder, index > 0 ? filter.Items()[index] : "");
  };
  // The first fill is explicit because onChoose is set only after ChooseItem(0).
  FillList(list, programFolder, "");
  // The unique_ptr goes to the caller, so the close handler keeps a raw pointer.
  platform::Window* shown = window.get();
  window->AddButton({"按钮_关闭", "关闭", {656, 350, 92, 28}}).onClick = [shown] { shown->Close(); };
  window->Show();
  return window;
}

}  // namespace velkarn
