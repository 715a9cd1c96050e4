#include <gtest/gtest.h>

#include "app/console_shell.h"
#include "app/product_caption.h"
#include "platform/win32/win32_window_system.h"
#include "support/scratch_directory.h"

namespace velkarn {
namespace {

// The shell on real windows: what the operator sees when the console has started.
TEST(ConsoleOnWin32, StartsUpAndOpensOnTheSettingsPage) {
  testing::ScratchDirectory scratch("win32-startup");
  auto windows = platform::MakeWin32WindowSystem();
  Console console{*windows, scratch.Path()};
  MainWindow mainWindow(*windows);
  SettingsPage settingsPage(console, mainWindow);
  console.hooks.refreshZoneList = [&] { settingsPage.LoadSettingsPage(); };
  console.hooks.detectExternalAddress = [] { return std::string("8.8.8.8"); };
  ConsoleShell shell(console, mainWindow, settingsPage);
  mainWindow.Window().Show();

  ASSERT_EQ(shell.RunStartup(), StartupOutcome::Ready);
  EXPECT_EQ(mainWindow.Window().Caption(), ProductCaption() + "初始化成功！");
  EXPECT_EQ(mainWindow.serverPages.SelectedPage(), MainWindow::kSettingsPage);
  EXPECT_EQ(mainWindow.versionLabel.Text(), "版本号：V2.0.2");
  EXPECT_EQ(settingsPage.address1.Text(), "8.8.8.8");
  EXPECT_EQ(settingsPage.address2.Text(), "0.0.0.0");
  EXPECT_TRUE(settingsPage.wideNetwork.Checked());
  EXPECT_EQ(mainWindow.Window().Bounds().width, MainWindow::kWidth);

  settingsPage.singleMachine.Click();
  EXPECT_EQ(settingsPage.address1.Text(), "127.0.0.1");
  mainWindow.aboutButton.Click();
  EXPECT_EQ(mainWindow.pages.SelectedPage(), MainWindow::kAboutPage);
  mainWindow.Window().Close();
  EXPECT_FALSE(mainWindow.Window().IsOpen());
}

}  // namespace
}  // namespace velkarn
