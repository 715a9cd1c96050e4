#pragma once
// The settings page "设置": the two external addresses and the network mode kept in
// Velkarn.ini, and the start intervals saved to the server root's config.ini.

#include "gui/console.h"
#include "gui/main_window.h"

namespace velkarn {

class SettingsPage {
 public:
  SettingsPage(Console& console, MainWindow& window);

  // Fills the page from Velkarn.ini; the first step of every zone list refresh.
  void LoadSettingsPage();
  // The click of "保存配置（务必先设置再部署）".
  void SaveSettings();

  platform::IpAddressBox& address1;  // "服务器外网IP1："
  platform::IpAddressBox& address2;  // "服务器外网IP2："
  platform::RadioButton& wideNetwork;  // "外网"
  platform::RadioButton& singleMachine;  // "单机"
  platform::TextBox& programInterval;  // "程序启动间隔："
  platform::TextBox& zoneInterval;     // "分区启动间隔："
  platform::Button& saveButton;

 private:
  Console& console_;
  MainWindow& window_;
};

}  // namespace velkarn
