#pragma once
// The two pages of the patch tools on "网站列表操作": on "列表编辑" the patch list editor
// (its path, "浏览", "保存" and the content box), laid out above the web server group; on
// "补丁制作" the patch builder (the source patch, the version radios, the start button,
// the monitor box and the bar). One build runs at a time: its pauses keep the windows
// live, and a second click meanwhile is refused.

#include <string>

#include "clienttools/patch_list.h"
#include "operations/operation_gate.h"
#include "platform/window_system.h"
#include "settings/named_settings.h"

namespace velkarn {

struct PatchPageLinks {
  platform::WindowSystem& windows;
  platform::Window& mainWindow;
  platform::PageControl& mainPages;  // "选择夹1"
  platform::Container& listPage;     // "列表编辑"
  platform::Container& buildPage;    // "补丁制作"
  const NamedSettings& settings;
};

inline constexpr int kPatchMainPageIndex = 1;
inline constexpr char kPatchBuildRunningText[] = "补丁正在制作中，请等它完成后再试。";

class PatchPage {
 public:
  explicit PatchPage(PatchPageLinks links);

  // Selects "网站列表操作" and loads both pages from Config.ini.
  void ShowPatchPage();
  void LoadPatchPage();

  // "列表编辑"
  platform::GroupBox& listGroup;     // "列表编辑"
  platform::TextBox& listPathBox;    // "补丁路径_局"
  platform::Button& listBrowse;      // "按钮6"
  platform::Button& listSave;        // "保存_补丁文本"
  platform::TextBox& listContent;    // "编辑框_补丁内容"
  // "补丁制作"
  platform::TextBox& sourcePathBox;  // "补丁路径_局1"
  platform::Button& sourceBrowse;    // "按钮8"
  platform::GroupBox& versionGroup;  // "补丁制作控制台"
  platform::RadioButton& radio898;   // "单选框898"
  platform::RadioButton& radio345;   // "单选框178"
  platform::RadioButton& radio164X;  // "单选框1640"
  platform::Button& buildButton;     // "按钮7"
  platform::TextBox& monitor;        // "监控1"
  platform::ProgressBar& progress;   // "进度条1"

 private:
  void ShowData(const PatchPageData& data);
  void BuildSelectedPatch();

  PatchPageLinks links_;
  std::string currentListPath_;
  OperationGate buildGate_;
};

}  // namespace velkarn
