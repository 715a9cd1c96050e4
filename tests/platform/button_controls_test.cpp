// Labels, buttons, check boxes, radio buttons, picture boxes and progress bars, driven by
// the messages the operator's clicks send and read back from the real controls.

#include "win32_test_support.h"

#include <commctrl.h>

namespace velkarn::platform::win32::testing {
namespace {

using ButtonControlsTest = Win32Test;

// The caption given at creation reads back as the same wide window text through the handle, and
// SetText changes both the window text and what Text returns; the picture box, created with an
// empty caption, starts with empty text.
TEST_F(ButtonControlsTest, CaptionsAreTheControlsWindowTexts) {
  Label& label = window_->AddLabel({"标签1", "文件路径:", {10, 10, 80, 24}});
  Button& button = window_->AddButton({"按钮_读取", "读取", {10, 40, 70, 28}});
  CheckBox& check = window_->AddCheckBox({{"选择框", "开机启动", {10, 80, 120, 24}}, false});
  RadioButton& radio = window_->AddRadioButton({{"单选框", "复古版本", {10, 110, 120, 24}}, "版本", false});
  PictureBox& picture = window_->AddPictureBox({"图片框2", "", {10, 140, 80, 80}});
  // Five control types are held through the Control base, so one loop checks the text behaviour
  // they share.
  const std::vector<std::pair<Control*, std::wstring>> controls = {
      {&label, L"文件路径:"}, {&button, L"读取"}, {&check, L"开机启动"}, {&radio, L"复古版本"}, {&picture, L""}};
  for (const auto& [control, shown] : controls) {
    SCOPED_TRACE(control->Name());
    EXPECT_EQ(WideText(HandleOf(*control)), shown);
    control->SetText("魔域：新文字");
    EXPECT_EQ(WideText(HandleOf(*control)), L"魔域：新文字");
    EXPECT_EQ(control->Text(), "魔域：新文字");
  }
}

// Click acts as the operator's click, so a disabled or hidden control runs no handler; each row
// also checks the setters against IsWindowVisible and IsWindowEnabled on the real handles. The
// rows run in turn on the same two controls, and each row sets both flags afresh.
TEST_F(ButtonControlsTest, ClicksReachOnlyEnabledVisibleControls) {
  Button& button = window_->AddButton({"按钮", "保存", {10, 10, 70, 28}});
  PictureBox& picture = window_->AddPictureBox({"图片框1", "皮", {100, 10, 25, 25}});
  int buttonClicks = 0;
  int pictureClicks = 0;
  button.onClick = [&] { ++buttonClicks; };
  picture.onClick = [&] { ++pictureClicks; };

  struct Case {
    const char* what;
    bool visible;
    bool enabled;
    int clicksAdded;
  };
  const Case cases[] = {{"shown, enabled", true, true, 1},
                        {"disabled", true, false, 0},
                        {"hidden", false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Control* control : std::initializer_list<Control*>{&button, &picture}) {
      control->SetVisible(c.visible);
      control->SetEnabled(c.enabled);
      EXPECT_EQ(control->Visible(), c.visible);
      EXPECT_EQ(control->Enabled(), c.enabled);
      EXPECT_EQ(IsWindowVisible(HandleOf(*control)) != FALSE, c.visible);
      EXPECT_EQ(IsWindowEnabled(HandleOf(*control)) != FALSE, c.enabled);
    }
    // The handlers keep counting across rows, so each row compares the difference in counts.
    const int buttonBefore = buttonClicks;
    const int pictureBefore = pictureClicks;
    button.Click();
    picture.Click();
    EXPECT_EQ(buttonClicks - buttonBefore, c.clicksAdded);
    EXPECT_EQ(pictureClicks - pictureBefore, c.clicksAdded);
  }
}

// Click flips the check state and runs onClick once, with BM_GETCHECK agreeing each time;
// SetChecked changes the state without calling the handler, so the count stays at 1.
TEST_F(ButtonControlsTest, CheckBoxTogglesOnClickAndSetsSilently) {
  CheckBox& check = window_->AddCheckBox({{"选择框", "自动启动", {10, 10, 120, 24}}, true});
  int clicks = 0;
  check.onClick = [&] { ++clicks; };
  EXPECT_TRUE(check.Checked());
  EXPECT_EQ(SendMessageW(HandleOf(check), BM_GETCHECK, 0, 0), BST_CHECKED);
  check.Click();
  EXPECT_FALSE(check.Checked());
  EXPECT_EQ(SendMessageW(HandleOf(check), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(clicks, 1);
  check.SetChecked(true);
  EXPECT_TRUE(check.Checked());
  EXPECT_EQ(clicks, 1);
}

// Clicking a radio button clears only the buttons sharing both its group name and its parent: the
// other button in the window's group is cleared, while the button in another group and the one
// inside the group box under the same group name stay checked.
TEST_F(ButtonControlsTest, RadioButtonsExcludeEachOtherWithinTheirGroupAndContainer) {
  RadioButton& old1 = window_->AddRadioButton({{"老1", "345端", {10, 10, 100, 24}}, "端", true});
  RadioButton& old2 = window_->AddRadioButton({{"老2", "898端", {10, 40, 100, 24}}, "端", false});
  RadioButton& speed = window_->AddRadioButton({{"速1", "快速", {150, 10, 100, 24}}, "速度", true});
  GroupBox& group = window_->AddGroupBox({"分组", "另一组", {10, 80, 260, 80}});
  // Added through the group box, so its parent is the box rather than the window.
  RadioButton& inner = group.AddRadioButton({{"内1", "1640端", {10, 20, 100, 24}}, "端", true});
  int clicks = 0;
  old2.onClick = [&] { ++clicks; };

  old2.Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(old1.Checked());
  EXPECT_TRUE(old2.Checked());
  EXPECT_TRUE(speed.Checked());
  EXPECT_TRUE(inner.Checked());
  EXPECT_EQ(SendMessageW(HandleOf(old1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(HandleOf(old2), BM_GETCHECK, 0, 0), BST_CHECKED);

  old1.SetChecked(true);  // a setter leaves the group alone
  EXPECT_TRUE(old1.Checked());
  EXPECT_TRUE(old2.Checked());
  EXPECT_EQ(clicks, 1);
}

// The colours are checked on screen: the pixel at x 190, near the right edge of a 200-wide label
// with no text, shows the background, and a second SetBackgroundColor repaints it in the new
// colour.
TEST_F(ButtonControlsTest, LabelColoursAreWhatTheLabelPaints) {
  Label& label = window_->AddLabel({"标签10", "", {10, 10, 200, 24}});
  label.SetBackgroundColor({255, 255, 0});
  label.SetTextColor({200, 0, 0});
  Settle();
  EXPECT_EQ(ScreenPixel(HandleOf(label), {190, 12}), RGB(255, 255, 0));
  label.SetBackgroundColor({0, 128, 255});
  Settle();
  EXPECT_EQ(ScreenPixel(HandleOf(label), {190, 12}), RGB(0, 128, 255));
}

// PBM_GETRANGE with FALSE returns the upper limit, so 100 shows SetRange reached the real progress
// bar, just as PBM_GETPOS shows SetPosition did.
TEST_F(ButtonControlsTest, ProgressBarKeepsRangeAndPosition) {
  ProgressBar& bar = window_->AddProgressBar({"进度条1", "", {15, 400, 600, 14}});
  bar.SetRange(0, 100);
  bar.SetPosition(42);
  EXPECT_EQ(bar.Position(), 42);
  EXPECT_EQ(SendMessageW(HandleOf(bar), PBM_GETPOS, 0, 0), 42);
  EXPECT_EQ(SendMessageW(HandleOf(bar), PBM_GETRANGE, FALSE, 0), 100);
}

// Focus gives keyboard focus to the control's own window, and HasFocus agrees with GetFocus for
// both buttons.
TEST_F(ButtonControlsTest, FocusFollowsTheControl) {
  Button& first = window_->AddButton({"按钮_读取", "读取", {10, 10, 70, 28}});
  Button& second = window_->AddButton({"按钮_保存", "保存", {90, 10, 70, 28}});
  second.Focus();
  EXPECT_TRUE(second.HasFocus());
  EXPECT_FALSE(first.HasFocus());
  EXPECT_EQ(GetFocus(), HandleOf(second));
}

// Focus is asked for before Show is called, and another button was added first, yet once the
// window is shown and settled the button asked for holds the focus.
TEST_F(ButtonControlsTest, FocusGivenBeforeTheWindowShowsIsThereWhenItShows) {
  auto editor = system_->MakeWindow({"编辑器", "服务器列表编辑器", 500, 300, false, true}, nullptr);
  editor->AddButton({"按钮_选路径", "选", {10, 10, 24, 24}});
  Button& read = editor->AddButton({"按钮_读取", "读取", {40, 10, 70, 28}});
  read.Focus();
  editor->Show();
  Settle();
  EXPECT_TRUE(read.HasFocus());
}

// Bounds read back from the window equal the rectangle given at creation, field by field.
TEST_F(ButtonControlsTest, BoundsAreReadBackFromTheWindow) {
  Button& button = window_->AddButton({"按钮", "找", {365, 81, 32, 21}});
  const Rect bounds = button.Bounds();
  EXPECT_EQ(bounds.x, 365);
  EXPECT_EQ(bounds.y, 81);
  EXPECT_EQ(bounds.width, 32);
  EXPECT_EQ(bounds.height, 21);
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
