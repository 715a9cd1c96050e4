/*
 * Builds the whole main window in the constructor's initialiser list: each control is added to the
 * window, the side panel or a page as its member reference is bound, so a control's parent must be
 * bound before it is. AddDeployPages fills the first tab of the deploy page, the install directory
 * box is added to that tab afterwards, and the constructor body then hides the controls that start
 * out unavailable.
 */
#include "gui/main_window.h"

namespace velkarn {
namespace {

using platform::Rect;

// The side panel is 184 × 472; the pages beside it take the same height and the rest of
// the width, in the window's client coordinates (945 × 492 inside the frame).
constexpr Rect kSidePanel{4, 4, 184, 472};
// 196 is the panel's 4 + 184 plus an 8-pixel gap; 196 + 741 leaves 8 pixels to the 945 edge, and 4
// + 472 leaves 16 pixels above the 492 bottom, the same as the side panel.
constexpr Rect kPagesArea{196, 4, 741, 472};
// Shared by every inner page control and measured from its outer page, not from the window.
constexpr Rect kInnerPagesArea{6, 6, 722, 431};

// Returns the inner page control so the constructor can bind deployPages; the text box beside the
// label is added later, as installDirectoryBox.
platform::PageControl& AddDeployPages(platform::Container& page) {
  auto& deployPages = page.AddPageControl(
      {{"选择夹4", "", kInnerPagesArea}, {"高级设置", "复古版本", "微变版本", "变态版本"}});
  auto& advanced = deployPages.Page(0);
  advanced.AddLabel({"标签_安装目录", "端的安装目录：", {20, 24, 100, 22}});
  // Two buttons that have no action yet: shown, but disabled so they don't invite clicks.
  advanced.AddButton({"按钮_保存目录", "保存", {430, 20, 70, 28}}).SetEnabled(false);
  advanced.AddButton({"按钮_浏览目录", "浏览", {506, 20, 70, 28}}).SetEnabled(false);
  return deployPages;
}

}  // namespace

// The initialisers follow the declaration order in the header, so ConsolePage() can be called for
// toolsGroup because serverPages is bound before it.
MainWindow::MainWindow(platform::WindowSystem& windows)
    : window_(windows.MakeWindow({"主窗口", "", kWidth, kHeight, /*resizable=*/false,
                                  /*minimizable=*/true, /*clientSize=*/true},
                                 nullptr)),
      sidePanel_(window_->AddGroupBox({"外形框1", "", kSidePanel})),
      versionFrame_(sidePanel_.AddGroupBox({"外形框2", "", {8, 426, 168, 36}})),
      systemNameLabel(sidePanel_.AddLabel({"标签10", "", {8, 14, 168, 24}})),
      logo(sidePanel_.AddPictureBox({"图片框2", "魔域", {52, 44, 80, 80}})),
      mainButton(sidePanel_.AddButton({"主控制区", "主控制区", {22, 140, 140, 32}})),
      patchButton(sidePanel_.AddButton({"补丁设置", "补丁设置", {22, 180, 140, 32}})),
      deployButton(sidePanel_.AddButton({"部署程序", "部署程序", {22, 220, 140, 32}})),
      aboutButton(sidePanel_.AddButton({"关于程序", "关于程序", {22, 260, 140, 32}})),
      lookAButton(sidePanel_.AddPictureBox({"图片框1", "A", {52, 320, 25, 25}})),
      lookBButton(sidePanel_.AddPictureBox({"图片框3", "B", {107, 320, 25, 25}})),
      versionLabel(versionFrame_.AddLabel({"版本标签", "", {6, 8, 156, 22}})),
      pages(window_->AddPageControl(
          {{"选择夹1", "", kPagesArea}, {"服务器管理", "网站列表操作", "关于工具", "部署程序"}})),
      serverPages(pages.Page(kServerManagementPage)
                      .AddPageControl({{"选择夹3", "", kInnerPagesArea}, {"主控制台", "设置", "计划任务"}})),
      sitePages(pages.Page(kSitePage).AddPageControl(
          {{"选择夹2", "", kInnerPagesArea}, {"列表编辑", "补丁制作"}})),
      browser(pages.Page(kAboutPage).AddWebBrowser({"超文本浏览框1", "", kInnerPagesArea})),
      deployPages(AddDeployPages(pages.Page(3))),
      installDirectoryBox(deployPages.Page(0).AddTextBox(
          {{"编辑框_SEV", "D:\\VARazore", {124, 22, 300, 24}}})),
      deployMenu(window_->AddMenu(
          "部署程序", {{"老端", {{"部署345端丨原178端"}, {"部署898端"}}},
                      {"新端", {{"部署1640端"}, {"部署1643端"}, {"部署165X端"}}}})),
      toolsGroup(ConsolePage().AddGroupBox({"常用工具", "常用工具", {352, 262, 344, 110}})),
      gmToolButton(toolsGroup.AddButton({"老端Gm工具", "老端Gm工具", {14, 26, 150, 30}})),
      generatorButton(toolsGroup.AddButton({"生成器下载", "生成器下载", {178, 26, 150, 30}})),
      hotUpdateButton(toolsGroup.AddButton({"按钮_热更", "魔域热更新", {14, 66, 150, 30}})),
      serverListButton(toolsGroup.AddButton({"按钮_列表更改", "手游列表更改", {178, 66, 150, 30}})) {
  // The 165X deploy entry stays in the menu but is both hidden and disabled.
  deployMenu.SetItemVisible("部署165X端", false);
  deployMenu.SetItemEnabled("部署165X端", false);
  // ShowToolButtons brings these two back.
  hotUpdateButton.SetVisible(false);
  serverListButton.SetVisible(false);
}

}  // namespace velkarn
