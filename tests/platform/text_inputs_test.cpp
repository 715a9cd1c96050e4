// Text boxes, IPv4 address boxes and combo boxes: typing goes through the controls' own
// notifications, setters stay silent, and what the controls show is read back.

#include "win32_test_support.h"

#include <commctrl.h>

namespace velkarn::platform::win32::testing {
namespace {

using TextInputsTest = Win32Test;

// Single-line, multi-line and password boxes all follow one rule: SetText is silent and TypeText
// fires onChange once.
TEST_F(TextInputsTest, TypingNotifiesAndSettingDoesNot) {
  struct Case {
    const char* what;
    TextBoxArgs args;
  };
  Case cases[] = {{"single line", {}}, {"multi-line", {}}, {"password", {}}};
  // multiline and password are set after the aggregate initialisation so each case differs by one
  // flag.
  cases[1].args.multiline = true;
  cases[2].args.password = true;
  int y = 10;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.args.name = c.what;
    // Multi-line boxes are 80 high, the others 21; stepping y by 100 keeps the boxes apart.
    c.args.bounds = {10, y, 300, c.args.multiline ? 80 : 21};
    y += 100;
    TextBox& box = window_->AddTextBox(c.args);
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.SetText("D:\\VARazore");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(WideText(HandleOf(box)), L"D:\\VARazore");
    box.TypeText("D:\\魔域服务端");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.Text(), "D:\\魔域服务端");
    EXPECT_EQ(WideText(HandleOf(box)), L"D:\\魔域服务端");
  }
}

TEST_F(TextInputsTest, PasswordBoxHidesAndReadOnlyBoxRefusesTyping) {
  TextBoxArgs password;
  password.name = "密码";
  password.bounds = {10, 10, 200, 21};
  password.password = true;
  TextBox& secret = window_->AddTextBox(password);
  // A password box has a non-zero password character.
  EXPECT_NE(SendMessageW(HandleOf(secret), EM_GETPASSWORDCHAR, 0, 0), 0);

  TextBoxArgs readOnly;
  readOnly.name = "只读";
  readOnly.text = "不可改";
  readOnly.bounds = {10, 40, 200, 21};
  readOnly.readOnly = true;
  TextBox& fixed = window_->AddTextBox(readOnly);
  // A read-only box ignores TypeText and keeps its text, with ES_READONLY set.
  fixed.TypeText("改了");
  EXPECT_EQ(fixed.Text(), "不可改");
  EXPECT_TRUE(GetWindowLongPtrW(HandleOf(fixed), GWL_STYLE) & ES_READONLY);
}

// Sixty appended lines overflow an 80-pixel box; Append does not fire onChange, and a first
// visible line past 40 shows the box scrolled to the end.
TEST_F(TextInputsTest, AppendAddsAtTheEndAndScrollsToIt) {
  TextBoxArgs args;
  args.name = "编辑框提示";
  args.multiline = true;
  args.bounds = {10, 10, 400, 80};
  TextBox& notes = window_->AddTextBox(args);
  int changes = 0;
  notes.onChange = [&] { ++changes; };
  std::string expected;
  for (int line = 1; line <= 60; ++line) {
    const std::string text = "第" + std::to_string(line) + "步完成\r\n";
    notes.Append(text);
    expected += text;
  }
  EXPECT_EQ(notes.Text(), expected);
  EXPECT_EQ(changes, 0);
  const HWND box = HandleOf(notes);
  const auto lines = static_cast<int>(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
  const auto firstShown = static_cast<int>(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(firstShown, 40);
  EXPECT_LT(firstShown, lines);
}

// Anything other than four parts of 0 to 255 reads back as "".
TEST_F(TextInputsTest, IpAddressBoxTakesDottedAddressesOnly) {
  IpAddressBox& box = window_->AddIpAddressBox({"IP框", "", {10, 10, 150, 22}});
  const struct {
    const char* set;
    const char* read;
  } cases[] = {{"10.1.2.3", "10.1.2.3"},     {"255.255.255.0", "255.255.255.0"},
               {"", ""},                     {"1.2.3", ""},
               {"1.2.3.256", ""},            {"a.b.c.d", ""},
               {"127.0.0.1", "127.0.0.1"},   {"1.2.3.4.5", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    box.SetText(c.set);
    EXPECT_EQ(box.Text(), c.read);
    // IPM_ISBLANK must agree with the text read back: blank exactly when it is empty.
    EXPECT_EQ(SendMessageW(HandleOf(box), IPM_ISBLANK, 0, 0) != 0, std::string(c.read).empty());
  }
}

// ChooseItem fires onChoose with the index, and Text already equals that item inside the handler.
// TypeText fires only onEdit and sets SelectedIndex to -1.
TEST_F(TextInputsTest, ComboBoxTellsChoosingFromTyping) {
  ComboBox& combo = window_->AddComboBox({"组合框", "", {10, 10, 200, 24}});
  for (const char* item : {"正式版", "测试版", "体验版"}) combo.AddItem(item);
  std::vector<int> chosen;
  int edits = 0;
  combo.onChoose = [&](int index) {
    chosen.push_back(index);
    EXPECT_EQ(combo.Text(), combo.Items()[static_cast<std::size_t>(index)]);
  };
  combo.onEdit = [&] { ++edits; };

  EXPECT_EQ(combo.Items(), (std::vector<std::string>{"正式版", "测试版", "体验版"}));
  EXPECT_EQ(SendMessageW(HandleOf(combo), CB_GETCOUNT, 0, 0), 3);

  combo.ChooseItem(1);
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(combo.SelectedIndex(), 1);
  EXPECT_EQ(WideText(HandleOf(combo)), L"测试版");

  combo.TypeText("自定义版本");
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(chosen.size(), 1u);
  EXPECT_EQ(combo.Text(), "自定义版本");
  EXPECT_EQ(combo.SelectedIndex(), -1);

  // SetText is silent and does not select an item even when the text matches "正式版".
  combo.SetText("正式版");
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(combo.SelectedIndex(), -1);

  // An index past the three items is ignored without notifying.
  combo.ChooseItem(7);
  EXPECT_EQ(chosen.size(), 1u);

  // ClearItems removes the list but keeps the text in the edit field.
  combo.ClearItems();
  EXPECT_TRUE(combo.Items().empty());
  EXPECT_EQ(combo.Text(), "正式版");
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
