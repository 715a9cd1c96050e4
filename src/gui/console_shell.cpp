/*
 * The constructor wires the side panel and the close request. RunStartup then runs the start-up in
 * a fixed order: look and page, settings path, version label and check, single-instance marker,
 * drive check, settings load, address detection, caption, advertisement page, and the first
 * refreshes. The two early returns come before the named settings are loaded, and the header says
 * the process ends on them.
 */
#include "gui/console_shell.h"

#include "gui/product_caption.h"
#include "update/product_version.h"
#include "util/file_utils.h"

namespace velkarn {

ConsoleShell::ConsoleShell(Console& console, MainWindow& window, SettingsPage& settingsPage,
                           std::string requiredDrive)
    : console_(console),
      window_(window),
      settingsPage_(settingsPage),
      requiredDrive_(std::move(requiredDrive)) {
  WireSidePanel();
  // The close goes ahead only when ConfirmClose answers true.
  window_.Window().onCloseRequest = [this] { return ConfirmClose(); };
}

void ConsoleShell::WireSidePanel() {
  window_.mainButton.onClick = [this] {
    window_.pages.SelectPage(MainWindow::kServerManagementPage);
    // The page switch comes first; the refresh does nothing when its hook is unset.
    CallHook(console_.hooks.refreshZoneList);
  };
  window_.patchButton.onClick = [this] { window_.pages.SelectPage(MainWindow::kSitePage); };
  window_.aboutButton.onClick = [this] { window_.pages.SelectPage(MainWindow::kAboutPage); };
  window_.deployButton.onClick = [this] { window_.deployMenu.PopUp(); };
  window_.logo.onClick = [this] {
    // Opens the site address from the settings through the shell hook; nothing happens when the
    // hook is unset.
    CallHook(console_.hooks.openWithShell, console_.settings.officialSiteAddress);
  };
  window_.lookAButton.onClick = [this] { console_.windows.SetLook(platform::Look::Classic); };
  window_.lookBButton.onClick = [this] { console_.windows.SetLook(platform::Look::Tinted); };
}

bool ConsoleShell::ConfirmClose() {
  // Only Yes counts; No or dismissing the box gives false and keeps the window open.
  return console_.windows.ShowMessage(
             {"你确定要关闭此程序吗?", "关闭", platform::MessageForm::YesNo}, &window_.Window()) ==
         platform::MessageAnswer::Yes;
}

StartupOutcome ConsoleShell::RunStartup() {
  auto& windows = console_.windows;
  auto& window = window_.Window();
  windows.SetLook(platform::Look::Classic);
  window_.serverPages.SelectPage(MainWindow::kSettingsPage);
  // The directory and file name are joined with one backslash, so "D:\Velkarn" gives
  // "D:\Velkarn\Velkarn.ini".
  console_.settingsFilePath = console_.programDirectory + "\\Velkarn.ini";
  window.SetSize(MainWindow::kWidth, MainWindow::kHeight);
  window_.versionLabel.SetText("版本号：V" + std::string(kVersionText));
  CallHook(console_.hooks.checkVersion);

  // The marker is named after the version text, so only a running copy of the same version is
  // detected.
  const std::string marker(kVersionText);
  if (platform::NamedEventExists(marker)) {
    windows.ShowMessage({"看看是不是在下面任务栏中，如果还没找到程序窗口，可以通过进程管理器结束进程。",
                         "Velkarn工具已经在运行，请勿重复打开！", platform::MessageForm::Error},
                        &window);
    return StartupOutcome::SecondCopy;
  }
  // The event is kept in the Console, so it lives as long as the Console and later copies find it.
  console_.instanceMarker = platform::CreateNamedEvent(marker);

  // Checked after the marker is created, so a refused start still holds the marker until the
  // process ends.
  if (!DirectoryExists(requiredDrive_)) {
    windows.ShowMessage({"你小子连D盘都没有！ 架构什么？", "滚犊子！", platform::MessageForm::Error},
                        &window);
    return StartupOutcome::NoDriveD;
  }

  // Settings are loaded only after both refusals are ruled out; the system name label depends on
  // them.
  console_.settings = LoadNamedSettings(console_.programDirectory);
  window_.systemNameLabel.SetText(console_.settings.systemName);
  console_.externalAddress = CallHook(console_.hooks.detectExternalAddress);
  window.SetCaption(ProductCaption());
  // The intervals are taken from the text of the settings page's boxes at this moment.
  console_.startIntervals = {settingsPage_.programInterval.Text(), settingsPage_.zoneInterval.Text()};
  // Appended after ProductCaption is set, so on Ready the caption ends with the success text.
  window.SetCaption(window.Caption() + "初始化成功！");
  window_.browser.Navigate(console_.settings.advertisementAddress);
  windows.Pause(3000);
  // The zone list and MySQL status refresh only after the 3000 ms pause.
  CallHook(console_.hooks.refreshZoneList);
  CallHook(console_.hooks.refreshMySqlStatus);
  return StartupOutcome::Ready;
}

}  // namespace velkarn
