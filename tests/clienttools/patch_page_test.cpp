// The patch pages on the in-memory window system, over real files on the scratch drive:
// the saved paths in Config.ini, the patch list file, the dialogs and the start button.

#include <gtest/gtest.h>

#include "gui/main_window.h"
#include "clienttools/patch_builder.h"
#include "gui/patch_page.h"
#include "platform/headless/headless_window_system.h"
#include "support/scratch_directory.h"
#include "util/profile_file.h"

namespace velkarn {
namespace {

using platform::MessageForm;
using platform::headless::ShownMessage;
using testing::MakeFixtureDirectory;
using testing::ReadFixtureFile;
using testing::WriteFixtureFile;

// The fixture gives each test a fresh scratch folder, a headless window system, a main window and
// a patch page built on the main window's tab control, site pages 0 and 1 and the settings. The
// constructor body sets the server root and MySQL folder only after page_ has been built from
// settings_.
class PatchPageTest : public ::testing::Test {
 protected:
  PatchPageTest() {
    // Both paths sit under the scratch folder. Only the root and its config folder are created, so
    // each test writes its own config.ini and any other folder must be made by the page.
    settings_.serverRoot = scratch_ / "VARazore";
    settings_.mySqlDir = scratch_ / "MySQL";
    MakeFixtureDirectory(settings_.serverRoot);
    MakeFixtureDirectory(settings_.serverRoot + "\\config");
  }

  std::string ConfigPath() const { return settings_.serverRoot + "\\config\\config.ini"; }
  // A new ProfileFile is read on every call, so it sees what the page has just written to the
  // Eail_bak section.
  std::string Saved(const char* key) const { return ProfileFile(ConfigPath()).Read("Eail_bak", key); }

  testing::ScratchDirectory scratch_{"patch-page"};
  NamedSettings settings_ = DefaultNamedSettings();
  platform::headless::HeadlessWindowSystem windows_;
  MainWindow main_{windows_};
  PatchPage page_{{windows_, main_.Window(), main_.pages, main_.sitePages.Page(0), main_.sitePages.Page(1),
                   settings_}};
};

// Showing the page selects tab 1 and loads it. The list path comes from buding, the source path
// from budingDLL, and the list box gets the bytes of the list file.
TEST_F(PatchPageTest, ShowingThePageSelectsItAndFillsBothPathsAndTheList) {
  const std::string list = scratch_ / "补丁列表.txt";
  // The CRLF line ends and the backslash inside the second entry must come back unchanged in the
  // content box.
  WriteFixtureFile(list, "1.dat\r\n地图\\2.dat\r\n");
  WriteFixtureFile(ConfigPath(), "[Eail_bak]\r\nbiaoshi=345服务端\r\nbuding=" + list +
                                     "\r\nbudingDLL=D:\\补丁\\原补丁.zip\r\n");
  page_.ShowPatchPage();
  EXPECT_EQ(main_.pages.SelectedPage(), 1);
  EXPECT_EQ(page_.listPathBox.Text(), list);
  EXPECT_EQ(page_.sourcePathBox.Text(), "D:\\补丁\\原补丁.zip");
  EXPECT_EQ(page_.listContent.Text(), "1.dat\r\n地图\\2.dat\r\n");
}

// The missing file's path is still shown, and the stale text is cleared instead of being left in
// the box.
TEST_F(PatchPageTest, AListThatCantBeReadLeavesTheContentEmpty) {
  WriteFixtureFile(ConfigPath(), "[Eail_bak]\r\nbuding=" + (scratch_ / "gone.txt") + "\r\n");
  page_.listContent.SetText("stale");
  page_.LoadPatchPage();
  EXPECT_EQ(page_.listPathBox.Text(), scratch_ / "gone.txt");
  EXPECT_EQ(page_.listContent.Text(), "");
}

// Saving writes to the path recorded at the last load and ignores what has been typed into the
// path box since then.
TEST_F(PatchPageTest, SavingWritesTheBoxOverTheLoadedListPath) {
  const std::string list = scratch_ / "list.txt";
  WriteFixtureFile(list, "old");
  WriteFixtureFile(ConfigPath(), "[Eail_bak]\r\nbuding=" + list + "\r\n");
  page_.LoadPatchPage();
  // A path typed by hand counts only after the next load.
  page_.listPathBox.TypeText(scratch_ / "typed.txt");
  page_.listContent.TypeText("新列表\r\nline 2");
  page_.listSave.Click();
  EXPECT_EQ(ReadFixtureFile(list), "新列表\r\nline 2");
  // The typed path is never created.
  EXPECT_FALSE(testing::PathExists(scratch_ / "typed.txt"));
  EXPECT_EQ(windows_.Messages().back(), (ShownMessage{"补丁文本保存成功！", "提示：", MessageForm::Plain}));
}

// An empty path and a path in a folder that does not exist both fail. The loop reloads before each
// save so each path becomes the one saving uses.
TEST_F(PatchPageTest, ASaveThatFailsSaysSo) {
  for (const std::string& path : {std::string(), scratch_ / "no folder\\list.txt"}) {
    SCOPED_TRACE(path);
    WriteFixtureFile(ConfigPath(), "[Eail_bak]\r\nbuding=" + path + "\r\n");
    page_.LoadPatchPage();
    page_.listContent.TypeText("text");
    page_.listSave.Click();
    EXPECT_EQ(windows_.Messages().back(), (ShownMessage{"补丁文本保存失败！", "提示：", MessageForm::Plain}));
  }
}

// A chosen file is written to buding in config.ini first, then shown in the path box with its
// content loaded. The log's last line shows the dialog that was opened.
TEST_F(PatchPageTest, BrowsingForTheListSavesAndLoadsTheChosenFile) {
  const std::string list = scratch_ / "选中.txt";
  WriteFixtureFile(list, "chosen content");
  windows_.AnswerNextDialog(list);
  page_.listBrowse.Click();
  EXPECT_EQ(windows_.Log().back(), "dialog 请选择txt文本文件！");
  EXPECT_EQ(Saved("buding"), list);
  EXPECT_EQ(page_.listPathBox.Text(), list);
  EXPECT_EQ(page_.listContent.Text(), "chosen content");
}

// Cancelling the two dialogs behaves differently, and both halves run against the same loaded
// config.
TEST_F(PatchPageTest, BothBrowseDialogsCancelled) {
  const std::string list = scratch_ / "list.txt";
  WriteFixtureFile(list, "content");
  const std::string config = "[Eail_bak]\r\nbuding=" + list + "\r\nbudingDLL=D:\\old.zip\r\n";
  WriteFixtureFile(ConfigPath(), config);
  page_.LoadPatchPage();

  // Cancelling the source dialog keeps the old source path in the box and leaves config.ini byte
  // for byte as it was.
  windows_.AnswerNextDialog(std::nullopt);
  page_.sourceBrowse.Click();
  EXPECT_EQ(page_.sourcePathBox.Text(), "D:\\old.zip");
  EXPECT_EQ(ReadFixtureFile(ConfigPath()), config);

  // Cancelling the list dialog clears the path box and the content and writes an empty buding.
  // budingDLL and the rest of the file are kept.
  windows_.AnswerNextDialog(std::nullopt);
  page_.listBrowse.Click();
  EXPECT_EQ(page_.listPathBox.Text(), "");
  EXPECT_EQ(page_.listContent.Text(), "");
  EXPECT_EQ(ReadFixtureFile(ConfigPath()), "[Eail_bak]\r\nbuding=\r\nbudingDLL=D:\\old.zip\r\n");
}

// In the first case the key is rewritten where it stands. In the second, where the file has no
// Eail_bak section, the section is added after the existing text with the key in lower case.
TEST_F(PatchPageTest, AChosenSourcePatchIsShownAndSaved) {
  struct Case {
    std::string before;
    std::string after;
  };
  // Key names compare without case: an existing key keeps its spelling.
  const Case cases[] = {{"[Eail_bak]\r\nbudingDLL=D:\\old.zip\r\n", "[Eail_bak]\r\nbudingDLL=E:\\补丁\\新.zip\r\n"},
                        {"[Time]\r\nRun_time=10\r\n",
                         "[Time]\r\nRun_time=10\r\n[Eail_bak]\r\nbudingdll=E:\\补丁\\新.zip\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    WriteFixtureFile(ConfigPath(), c.before);
    windows_.AnswerNextDialog("E:\\补丁\\新.zip");
    page_.sourceBrowse.Click();
    EXPECT_EQ(page_.sourcePathBox.Text(), "E:\\补丁\\新.zip");
    EXPECT_EQ(ReadFixtureFile(ConfigPath()), c.after);
  }
}

// With no version radio checked, the monitor is reset to kPatchWelcomeText, even with a source
// path set, and no message or pause is recorded.
TEST_F(PatchPageTest, TheStartButtonWithoutAVersionShowsOnlyTheWelcomeText) {
  page_.monitor.SetText("an earlier build's lines\r\n");
  page_.sourcePathBox.SetText(scratch_ / "source.zip");
  page_.buildButton.Click();
  EXPECT_EQ(page_.monitor.Text(), kPatchWelcomeText);
  EXPECT_TRUE(windows_.Messages().empty());
  EXPECT_TRUE(windows_.Pauses().empty());
}

// Checking radio345 leaves radio898 unchecked. A build with an empty source path ends in the
// prompt to choose the original patch, after two pauses of 1000. The monitor keeps the welcome
// text, and the Tool patch folder now exists under the server root.
TEST_F(PatchPageTest, TheFirstSelectedVersionIsBuiltAndItsChecksAreTold) {
  page_.radio345.Click();
  EXPECT_FALSE(page_.radio898.Checked());
  page_.buildButton.Click();
  EXPECT_EQ(windows_.Messages().back(), (ShownMessage{"请选择原补丁路径！！", "提示", MessageForm::Plain}));
  EXPECT_EQ(windows_.Pauses(), (std::vector<int>{1000, 1000}));
  EXPECT_EQ(page_.monitor.Text(), kPatchWelcomeText);
  EXPECT_TRUE(testing::PathExists(settings_.serverRoot + "\\Tool\\补丁"));
}

// Each caption is found on the main window by control name, so renaming a control or changing its
// text breaks this test.
TEST_F(PatchPageTest, ControlsCarryTheirCaptions) {
  const std::pair<const char*, const char*> captions[] = {
      {"按钮6", "浏览"},
      {"保存_补丁文本", "保存"},
      {"按钮8", "浏览"},
      {"按钮7", "制 作 补 丁 启  动"},
      {"单选框898", "制作898 配套补丁+DLL"},
      {"单选框178", "制作345 配套补丁+DLL（178通用）"},
      {"单选框1640", "制作164X补丁地图+DLL"},
      {"标签_列表路径", "列表路径："},
      {"标签_原补丁路径", "原补丁路径："},
      {"标签_补丁制作监控", "补丁制作监控："},
  };
  for (const auto& [name, caption] : captions) {
    SCOPED_TRACE(name);
    platform::Control* control = main_.Window().FindControl(name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Text(), caption);
  }
  // These three controls are looked up on the site pages and not on the main window.
  EXPECT_NE(main_.sitePages.Page(1).FindControl("监控1"), nullptr);
  EXPECT_NE(main_.sitePages.Page(1).FindControl("进度条1"), nullptr);
  EXPECT_NE(main_.sitePages.Page(0).FindControl("编辑框_补丁内容"), nullptr);
}

}  // namespace
}  // namespace velkarn
