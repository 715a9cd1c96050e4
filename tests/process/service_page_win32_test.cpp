// The MySQL and web server groups on the console's real windows: the status as the
// operator sees it (text, colour, which button works) and the refusal to start MySQL
// without its program.

#include "process/service_page.h"

#include <gtest/gtest.h>

#include "app/console.h"
#include "app/main_window.h"
#include "app/settings_page.h"
#include "platform/win32/win32_window_system.h"
#include "support/scratch_directory.h"
#include "win32_test_support.h"

namespace velkarn {
namespace {

using platform::win32::testing::HandleOf;
using platform::win32::testing::ReadBox;
using platform::win32::testing::ScreenPixel;
using platform::win32::testing::ShownBox;
using platform::win32::testing::WhenWindowAppears;

class ServicePageTest : public ::testing::Test {
 protected:
  ServicePageTest()
      : windows_(platform::MakeWin32WindowSystem()),
        console_{*windows_, scratch_.Path()},
        mainWindow_(*windows_),
        settingsPage_(console_, mainWindow_),
        zoneList_({*windows_, mainWindow_.Window(), mainWindow_.ConsolePage(), console_.settings,
                   console_.busyZones, nullptr, nullptr, nullptr}),
        services_({*windows_, mainWindow_.Window(), mainWindow_.ConsolePage(), mainWindow_.sitePages.Page(0),
                   zoneList_, console_.settings, mainWindow_.installDirectoryBox,
                   [] { return StartIntervals{"0", "0"}; }}) {
    console_.settings.serverRoot = scratch_ / "VARazore";
    console_.settings.mySqlDir = scratch_ / "MySQL";
    mainWindow_.Window().Show();
    mainWindow_.serverPages.SelectPage(MainWindow::kConsolePage);
  }
  ~ServicePageTest() override { mainWindow_.Window().Close(); }

  testing::ScratchDirectory scratch_{"win32-services"};
  std::unique_ptr<platform::WindowSystem> windows_;
  Console console_;
  MainWindow mainWindow_;
  SettingsPage settingsPage_;
  ZoneListPage zoneList_;
  ServicePage services_;
};

TEST_F(ServicePageTest, AStoppedMySqlReadsClosedOnRedWithOnlyItsStartButtonUsable) {
  EXPECT_EQ(services_.mySqlStatus.Text(), "状态...");
  services_.RefreshMySql();
  windows_->Pause(50);

  EXPECT_EQ(services_.mySqlStatus.Text(), "已关闭...");
  EXPECT_EQ(ScreenPixel(HandleOf(services_.mySqlStatus), {130, 4}), RGB(255, 0, 0));
  EXPECT_TRUE(services_.mySqlStart.Enabled());
  EXPECT_FALSE(services_.mySqlStop.Enabled());
  EXPECT_EQ(services_.webStatus.Text(), "状态...");
  EXPECT_TRUE(services_.webStart.Enabled());
  EXPECT_TRUE(services_.webStop.Enabled());
}

TEST_F(ServicePageTest, StartingMySqlWithoutItsProgramSaysWhereItBelongs) {
  ShownBox shown;
  WhenWindowAppears box(L"#32770", [&](HWND dialog) {
    shown = ReadBox(dialog);
    SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  services_.mySqlStart.Click();
  ASSERT_TRUE(box.Acted());
  EXPECT_EQ(shown.title, L"提示:");
  EXPECT_EQ(shown.texts, std::vector<std::wstring>{L"系统找不到MySql文件，请把MySql文件放在D盘主目录里！"});
  EXPECT_TRUE(shown.icon);
}

}  // namespace
}  // namespace velkarn
