#pragma once
// The main window: the side panel on the left, the page control "选择夹1" with its four
// pages on the right, and the popup menu "部署程序". It only lays the controls out; the
// subsystems attach their behaviour to the controls they own.

#include <memory>

#include "platform/window_system.h"

namespace velkarn {

class MainWindow {
  // Declared first: the members below are initialised in order, each inside these.
  std::unique_ptr<platform::Window> window_;
  platform::GroupBox& sidePanel_;  // "外形框1"
  platform::GroupBox& versionFrame_;  // "外形框2"

 public:
  // The area inside the frame: the side panel and the pages reach down to its bottom, and
  // a frame's size differs between systems.
  static constexpr int kWidth = 945;
  static constexpr int kHeight = 492;
  static constexpr int kServerManagementPage = 0;
  static constexpr int kSitePage = 1;
  static constexpr int kAboutPage = 2;
  static constexpr int kConsolePage = 0;
  static constexpr int kSettingsPage = 1;
  static constexpr int kSchedulesPage = 2;

  explicit MainWindow(platform::WindowSystem& windows);

  platform::Window& Window() { return *window_; }
  platform::Container& ConsolePage() { return serverPages.Page(kConsolePage); }
  platform::Container& SettingsPage() { return serverPages.Page(kSettingsPage); }
  platform::Container& SchedulesPage() { return serverPages.Page(kSchedulesPage); }
  // "魔域热更新" and "手游列表更改", which the package label shows.
  void ShowToolButtons(bool visible) {
    hotUpdateButton.SetVisible(visible);
    serverListButton.SetVisible(visible);
  }

  // Side panel.
  platform::Label& systemNameLabel;   // "标签10"
  platform::PictureBox& logo;         // "图片框2"
  platform::Button& mainButton;       // "主控制区"
  platform::Button& patchButton;      // "补丁设置"
  platform::Button& deployButton;     // "部署程序"
  platform::Button& aboutButton;      // "关于程序"
  platform::PictureBox& lookAButton;  // "图片框1"
  platform::PictureBox& lookBButton;  // "图片框3"
  platform::Label& versionLabel;      // "版本标签"

  // Pages.
  platform::PageControl& pages;        // "选择夹1": 服务器管理, 网站列表操作, 关于工具, 部署程序
  platform::PageControl& serverPages;  // "选择夹3": 主控制台, 设置, 计划任务
  platform::PageControl& sitePages;    // "选择夹2": 列表编辑, 补丁制作
  platform::WebBrowser& browser;       // "超文本浏览框1"
  platform::PageControl& deployPages;  // "选择夹4": 高级设置, 复古版本, 微变版本, 变态版本
  platform::TextBox& installDirectoryBox;  // "编辑框_SEV"
  platform::Menu& deployMenu;          // "部署程序"

  // The group "常用工具" on the page "主控制台".
  platform::GroupBox& toolsGroup;
  platform::Button& gmToolButton;        // "老端Gm工具"
  platform::Button& generatorButton;     // "生成器下载"
  platform::Button& hotUpdateButton;     // "按钮_热更", "魔域热更新"; hidden at start-up
  platform::Button& serverListButton;    // "按钮_列表更改", "手游列表更改"; hidden at start-up
};

}  // namespace velkarn
