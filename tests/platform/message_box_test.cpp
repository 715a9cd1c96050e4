// Message boxes in the console's five forms, answered by clicking their buttons while
// they are open, and the self-closing box.

#include "win32_test_support.h"

namespace velkarn::platform::win32::testing {
namespace {

// No fixture of its own: each test hooks the dialog class "#32770" to act on the box while
// ShowMessage blocks.
class MessageBoxTest : public Win32Test {};

// For each form the hook reads the open box, clicks the button given by press, and the answer,
// title, single text line, icon and button ids are checked.
TEST_F(MessageBoxTest, FormsShowTheirButtonsAndIconAndGiveTheAnswer) {
  struct Case {
    MessageForm form;
    int press;
    MessageAnswer answer;
    bool icon;
    std::vector<int> buttons;
  };
  const Case cases[] = {
      {MessageForm::Plain, IDOK, MessageAnswer::Ok, false, {IDOK}},
      {MessageForm::Error, IDOK, MessageAnswer::Ok, true, {IDOK}},
      {MessageForm::Information, IDOK, MessageAnswer::Ok, true, {IDOK}},
      {MessageForm::YesNo, IDYES, MessageAnswer::Yes, true, {IDYES, IDNO}},
      {MessageForm::YesNo, IDNO, MessageAnswer::No, true, {IDYES, IDNO}},
      {MessageForm::ErrorYesNo, IDYES, MessageAnswer::Yes, true, {IDYES, IDNO}},
      {MessageForm::ErrorYesNo, IDNO, MessageAnswer::No, true, {IDYES, IDNO}},
      {MessageForm::OkCancel, IDOK, MessageAnswer::Ok, true, {IDOK, IDCANCEL}},
      {MessageForm::OkCancel, IDCANCEL, MessageAnswer::Cancel, true, {IDOK, IDCANCEL}},
  };
  for (const Case& c : cases) {
    // The trace value joins form and button: a form of value f pressed with IDNO (7) shows as 10f
    // + 7.
    SCOPED_TRACE(static_cast<int>(c.form) * 10 + c.press);
    ShownBox shown;
    WhenWindowAppears open(L"#32770", [&](HWND box) {
      shown = ReadBox(box);
      SendMessageW(GetDlgItem(box, c.press), BM_CLICK, 0, 0);
    });
    const MessageAnswer answer =
        system_->ShowMessage({"你确定要关闭此程序吗?", "关闭", c.form}, window_.get());
    // ASSERT leaves the loop if no box appeared, since shown would be empty and every later check
    // would fail without adding anything.
    ASSERT_TRUE(open.Acted());
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(shown.title, L"关闭");
    EXPECT_EQ(shown.texts, std::vector<std::wstring>{L"你确定要关闭此程序吗?"});
    EXPECT_EQ(shown.icon, c.icon);
    // Both id lists are sorted, so the buttons' order in the box is not part of the check.
    std::vector<int> expected = c.buttons;
    std::sort(expected.begin(), expected.end());
    std::sort(shown.buttons.begin(), shown.buttons.end());
    EXPECT_EQ(shown.buttons, expected);
  }
}

// An empty title is shown as "信息：".
TEST_F(MessageBoxTest, BoxWithoutTitleShowsTheDefaultTitle) {
  std::wstring title;
  WhenWindowAppears open(L"#32770", [&](HWND box) {
    title = WideText(box);
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  });
  system_->ShowMessage({"累的半死，毛都没找到！", "", MessageForm::Information}, nullptr);
  EXPECT_EQ(title, L"信息：");
}

// The owner is disabled only while the box is open.
TEST_F(MessageBoxTest, OwnerIsDisabledWhileTheBoxIsOpen) {
  bool ownerEnabled = true;
  WhenWindowAppears open(L"#32770", [&](HWND box) {
    ownerEnabled = IsWindowEnabled(HandleOf(*window_));
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  });
  system_->ShowMessage({"保存文件：D:\\Server.dat", "保存成功！", MessageForm::Information}, window_.get());
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(HandleOf(*window_)));
}

// With no hook the 300 ms box closes itself and gives nullopt, and the owner is enabled again.
TEST_F(MessageBoxTest, TimedBoxClosesItselfUnanswered) {
  const auto answer =
      system_->ShowTimedMessage({"启动完成", "提示", MessageForm::Information}, window_.get(), 300);
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_TRUE(IsWindowEnabled(HandleOf(*window_)));
}

// Cancel clicked well within the 60000 ms time-out gives Cancel, and the given title is kept.
TEST_F(MessageBoxTest, TimedBoxAnsweredInTimeGivesTheButton) {
  std::wstring title;
  WhenWindowAppears open(L"#32770", [&](HWND box) {
    title = WideText(box);
    SendMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
  });
  const auto answer = system_->ShowTimedMessage({"启动完成", "提示", MessageForm::OkCancel}, window_.get(), 60000);
  EXPECT_EQ(answer, MessageAnswer::Cancel);
  EXPECT_EQ(title, L"提示");
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
