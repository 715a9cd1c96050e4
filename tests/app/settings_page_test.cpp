/*
 * Exercises the settings page against a `ConsoleFixture`, with no real windows. It checks how the
 * page loads the [Time] section of the settings file and fills in defaults. It checks how a save
 * writes that file and the server's Config.ini, then switches pages and reloads. It also covers a
 * refresh and the wide-network radio. Shown message boxes are read back from
 * `f.windows.Messages()`, and files are compared byte for byte, CRLF line ends included.
 */
#include "gui/settings_page.h"

#include <gtest/gtest.h>

#include "support/console_fixture.h"

namespace velkarn {
namespace {

using platform::MessageForm;
using platform::headless::ShownMessage;
using testing::ConsoleFixture;
using testing::ReadFixtureFile;
using testing::WriteFixtureFile;

// Each case gets a fresh fixture, so no file from an earlier case is still there. Keys are read
// case-insensitively, a radio counts only on the exact value 真, and where both radios are 真 the
// later one (单机) wins.
TEST(SettingsPage, LoadsVelkarnIniWithItsDefaults) {
  struct Case {
    const char* what;
    std::string file;  // "" for no file
    std::string address1, address2;
    // These are the expected checked states of the 外网 and 单机 radios after the load.
    bool wide, single;
  } cases[] = {
      {"no file", "", "6.6.6.6", "0.0.0.0", true, false},
      {"saved values", "[Time]\r\nQ_IP=1.2.3.4\r\nQ_IP1=5.6.7.8\r\n外网=假\r\n单机=真\r\n", "1.2.3.4",
       "5.6.7.8", false, true},
      {"read under another section case", "[TIME]\r\nq_ip=1.2.3.4\r\n外网=真\r\n", "1.2.3.4",
       "0.0.0.0", true, false},
      {"only exactly 真 counts", "[Time]\r\n外网=1\r\n单机=true\r\n", "6.6.6.6", "0.0.0.0", true,
       false},
      {"both 真: the later one wins as in a radio group", "[Time]\r\n外网=真\r\n单机=真\r\n",
       "6.6.6.6", "0.0.0.0", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleFixture f("load");
    f.console.externalAddress = "6.6.6.6";
    // An empty `file` means nothing is written, so the load meets a missing file rather than an
    // empty one.
    if (!c.file.empty()) WriteFixtureFile(f.console.settingsFilePath, c.file);
    f.settingsPage.LoadSettingsPage();
    EXPECT_EQ(f.settingsPage.address1.Text(), c.address1);
    EXPECT_EQ(f.settingsPage.address2.Text(), c.address2);
    EXPECT_EQ(f.settingsPage.wideNetwork.Checked(), c.wide);
    EXPECT_EQ(f.settingsPage.singleMachine.Checked(), c.single);
  }
}

TEST(SettingsPage, SaveWritesBothFilesAndRefreshes) {
  ConsoleFixture f("save");
  testing::MakeFixtureDirectory(f.console.settings.serverRoot);
  testing::MakeFixtureDirectory(f.console.settings.serverRoot + "\\config");
  WriteFixtureFile(f.console.settings.Layout().ServerConfigPath(), "[Eail_bak]\r\nbiaoshi=345服务端\r\n");
  f.settingsPage.LoadSettingsPage();
  f.settingsPage.address1.SetText("1.2.3.4");
  f.settingsPage.singleMachine.Click();
  EXPECT_EQ(f.settingsPage.address1.Text(), "127.0.0.1") << "单机 puts the loopback address in";
  f.settingsPage.programInterval.TypeText("15");
  // A non-numeric interval is still saved: "x" lands in Run_time1 and in
  // startIntervals.zoneSeconds.
  f.settingsPage.zoneInterval.TypeText("x");

  // Saving twice shows that a save rewrites rather than appends. Config.ini still holds one [Time]
  // section after its untouched [Eail_bak] one.
  for (int save = 0; save < 2; ++save) f.settingsPage.saveButton.Click();

  EXPECT_EQ(ReadFixtureFile(f.console.settingsFilePath),
            "[Time]\r\nQ_IP=127.0.0.1\r\nQ_IP1=0.0.0.0\r\n外网=假\r\n单机=真\r\n");
  EXPECT_EQ(ReadFixtureFile(f.console.settings.Layout().ServerConfigPath()),
            "[Eail_bak]\r\nbiaoshi=345服务端\r\n[Time]\r\nRun_time=15\r\nRun_time1=x\r\n");
  EXPECT_EQ(f.console.startIntervals.programSeconds, "15");
  EXPECT_EQ(f.console.startIntervals.zoneSeconds, "x");
  // The first message shown is the plain success box.
  EXPECT_EQ(f.windows.Messages().front(), (ShownMessage{"保存成功", "信息：", MessageForm::Plain}));
  // After a save the page selection moves to the console page, and the reload shows the saved
  // radios.
  EXPECT_EQ(f.mainWindow.serverPages.SelectedPage(), MainWindow::kConsolePage);
  EXPECT_TRUE(f.settingsPage.singleMachine.Checked()) << "the refresh shows what was saved";
  EXPECT_FALSE(f.settingsPage.wideNetwork.Checked());
}

// With no config folder, Config.ini is not created, yet the single message is still the success
// box and the settings file is written.
TEST(SettingsPage, SaveWithoutTheConfigFolderStillReportsSuccess) {
  ConsoleFixture f("save-no-config");
  f.settingsPage.LoadSettingsPage();
  f.settingsPage.saveButton.Click();
  EXPECT_FALSE(testing::PathExists(f.console.settings.Layout().ServerConfigPath()));
  EXPECT_EQ(f.windows.Messages(), (std::vector<ShownMessage>{{"保存成功", "信息：", MessageForm::Plain}}));
  EXPECT_EQ(ReadFixtureFile(f.console.settingsFilePath),
            "[Time]\r\nQ_IP=\r\nQ_IP1=0.0.0.0\r\n外网=真\r\n单机=假\r\n");
}

// With the settings file read-only, the only message is an error box. Its text starts with 无法写入文件,
// the file's path and a CRLF, and no success box follows.
TEST(SettingsPage, AFailedSaveSaysWhichFileAndNotSuccess) {
  ConsoleFixture f("save-fails");
  WriteFixtureFile(f.console.settingsFilePath, "[Time]\r\nQ_IP=1.2.3.4\r\n");
  testing::MakeReadOnly(f.console.settingsFilePath);
  f.settingsPage.LoadSettingsPage();
  f.settingsPage.saveButton.Click();
  // The size is asserted first so that reading element 0 below is valid.
  ASSERT_EQ(f.windows.Messages().size(), 1u);
  const ShownMessage& shown = f.windows.Messages()[0];
  EXPECT_EQ(shown.title, "保存失败");
  EXPECT_EQ(shown.form, MessageForm::Error);
  EXPECT_TRUE(shown.text.starts_with("无法写入文件\r\n" + f.console.settingsFilePath + "\r\n")) << shown.text;
  EXPECT_EQ(ReadFixtureFile(f.console.settingsFilePath), "[Time]\r\nQ_IP=1.2.3.4\r\n");
}

TEST(SettingsPage, ARefreshDiscardsUnsavedEditsButKeepsTheIntervals) {
  ConsoleFixture f("refresh");
  WriteFixtureFile(f.console.settingsFilePath, "[Time]\r\nQ_IP=1.2.3.4\r\n外网=真\r\n");
  f.settingsPage.LoadSettingsPage();
  f.settingsPage.address1.SetText("9.9.9.9");
  f.settingsPage.singleMachine.Click();
  f.settingsPage.programInterval.TypeText("30");
  f.console.hooks.refreshZoneList();
  EXPECT_EQ(f.settingsPage.address1.Text(), "1.2.3.4");
  EXPECT_TRUE(f.settingsPage.wideNetwork.Checked());
  EXPECT_EQ(f.settingsPage.programInterval.Text(), "30");
  EXPECT_EQ(f.console.startIntervals.programSeconds, "10") << "only a save changes them";
}

// Each click on 外网 calls the detection hook again and puts its result into address1. address2 is
// left alone, and no file is written.
TEST(SettingsPage, WideNetworkRadioPutsAFreshDetectionIn) {
  ConsoleFixture f("detect");
  std::string detected = "7.7.7.7";
  f.console.hooks.detectExternalAddress = [&] { return detected; };
  f.settingsPage.address2.SetText("5.5.5.5");
  f.settingsPage.singleMachine.Click();
  f.settingsPage.wideNetwork.Click();
  EXPECT_EQ(f.settingsPage.address1.Text(), "7.7.7.7");
  // The hook captures `detected` by reference, so clearing it makes the next detection return an
  // empty string.
  detected.clear();
  f.settingsPage.wideNetwork.Click();
  EXPECT_EQ(f.settingsPage.address1.Text(), "") << "an empty result replaces the box too";
  EXPECT_EQ(f.settingsPage.address2.Text(), "5.5.5.5");
  EXPECT_FALSE(testing::PathExists(f.console.settingsFilePath)) << "nothing is saved";
}

}  // namespace
}  // namespace velkarn
