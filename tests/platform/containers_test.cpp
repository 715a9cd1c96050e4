// Page controls, group boxes and the web browser pane; finding controls by name through
// nested containers; the backgrounds that the two looks paint.

#include "win32_test_support.h"

#include <commctrl.h>

namespace velkarn::platform::win32::testing {
namespace {

class ContainersTest : public Win32Test {
 protected:
  // Adds a three-page control to the right of the window; every test that needs pages starts from
  // it.
  PageControl& AddOuterPages() {
    return window_->AddPageControl(
        {{"选择夹1", "", {190, 5, 430, 400}}, {"服务器管理", "网站列表操作", "关于工具"}});
  }
};

// Reads a tab's title through TCM_GETITEMW into a 64-character buffer; a longer title comes back
// cut to 63 characters, and the zeroed buffer gives empty text if the message fills nothing.
std::wstring TabTitle(HWND tab, int index) {
  wchar_t title[64] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = title;
  item.cchTextMax = 64;
  SendMessageW(tab, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
  return title;
}

// Each page's controls are visible only while that page is selected, and a control not on screen
// ignores Click. onPageChange runs only when ClickPage moves to another page: clicking the current
// page again and selecting a page from code both leave the count at 1.
TEST_F(ContainersTest, PagesShowTheirControlsOnlyWhenSelected) {
  PageControl& pages = AddOuterPages();
  const HWND tab = HandleOf(pages);
  EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(TabTitle(tab, 1), L"网站列表操作");
  EXPECT_EQ(pages.PageTitle(2), "关于工具");
  EXPECT_EQ(pages.PageCount(), 3);

  Button& onFirst = pages.Page(0).AddButton({"主控制区", "刷新", {10, 10, 80, 28}});
  Button& onSecond = pages.Page(1).AddButton({"补丁", "制作补丁", {10, 10, 80, 28}});
  int pageChanges = 0;
  int secondClicks = 0;
  pages.onPageChange = [&] { ++pageChanges; };
  onSecond.onClick = [&] { ++secondClicks; };

  EXPECT_EQ(pages.SelectedPage(), 0);
  EXPECT_TRUE(IsWindowVisible(HandleOf(onFirst)));
  EXPECT_FALSE(IsWindowVisible(HandleOf(onSecond)));
  onSecond.Click();  // not on screen: the operator can't click it
  EXPECT_EQ(secondClicks, 0);

  pages.ClickPage(1);
  EXPECT_EQ(pageChanges, 1);
  EXPECT_EQ(pages.SelectedPage(), 1);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(HandleOf(onFirst)));
  EXPECT_TRUE(IsWindowVisible(HandleOf(onSecond)));
  onSecond.Click();
  EXPECT_EQ(secondClicks, 1);

  pages.ClickPage(1);
  EXPECT_EQ(pageChanges, 1);
  pages.SelectPage(0);
  EXPECT_EQ(pageChanges, 1);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(HandleOf(onFirst)));
  EXPECT_FALSE(IsWindowVisible(HandleOf(onSecond)));
}

// FindControl searches the window by name through pages, nested page controls and group boxes;
// Find<T> also requires the type, so a button's name asked for as a TextBox gives null. A search
// started at a page or a group box sees only what lies inside it.
TEST_F(ContainersTest, ControlsAreFoundThroughNestedPagesAndGroups) {
  PageControl& outer = AddOuterPages();
  PageControl& inner = outer.Page(0).AddPageControl(
      {{"选择夹3", "", {5, 5, 410, 350}}, {"主控制台", "设置"}});
  GroupBox& group = inner.Page(1).AddGroupBox({"常用工具", "常用工具", {10, 10, 300, 120}});
  Button& tool = group.AddButton({"手游列表更改", "手游列表更改", {10, 24, 120, 28}});
  TextBox& path = outer.Page(2).AddTextBox({{"编辑框_SEV", "D:\\VARazore", {10, 10, 200, 21}}});

  EXPECT_EQ(window_->FindControl("手游列表更改"), &tool);
  EXPECT_EQ(window_->Find<Button>("手游列表更改"), &tool);
  EXPECT_EQ(window_->Find<TextBox>("手游列表更改"), nullptr);
  EXPECT_EQ(window_->Find<TextBox>("编辑框_SEV"), &path);
  EXPECT_EQ(window_->Find<PageControl>("选择夹3"), &inner);
  EXPECT_EQ(outer.Page(0).FindControl("常用工具"), &group);
  EXPECT_EQ(group.FindControl("手游列表更改"), &tool);
  EXPECT_EQ(window_->FindControl("没有这个"), nullptr);

  // The group's button is a child of the group box, which passes its clicks on.
  EXPECT_EQ(GetParent(HandleOf(tool)), HandleOf(group));
  int clicks = 0;
  tool.onClick = [&] { ++clicks; };
  // The inner page holding the group is selected first, since a control on an unselected page
  // takes no clicks.
  inner.SelectPage(1);
  tool.Click();
  EXPECT_EQ(clicks, 1);
}

// Labels, check boxes and group boxes paint the colour of what they stand on: pixels inside them
// must match a sample taken just outside each label's left edge, on the page or on the window. The
// loop returns to Classic at the end, so switching back must restore the plain colours.
TEST_F(ContainersTest, ControlsBlendWithTheBackgroundTheyStandOn) {
  PageControl& pages = AddOuterPages();
  Label& onPage = pages.Page(0).AddLabel({"页标签", "页", {10, 10, 150, 24}});
  CheckBox& check = pages.Page(0).AddCheckBox({{"页选择", "选", {10, 50, 150, 24}}, false});
  GroupBox& group = pages.Page(0).AddGroupBox({"分组", "分组", {10, 90, 200, 100}});
  Label& inGroup = group.AddLabel({"组标签", "组", {10, 30, 150, 24}});
  Label& onWindow = window_->AddLabel({"窗标签", "窗", {10, 10, 150, 24}});

  for (Look look : {Look::Classic, Look::Tinted, Look::Classic}) {
    system_->SetLook(look);
    EXPECT_EQ(system_->CurrentLook(), look);
    Settle();
    const COLORREF page = ScreenPixel(HandleOf(onPage), {-5, 30});
    const COLORREF window = ScreenPixel(HandleOf(onWindow), {-5, 30});
    SCOPED_TRACE(look == Look::Classic ? "classic" : "tinted");
    EXPECT_EQ(ScreenPixel(HandleOf(onPage), {140, 12}), page);
    EXPECT_EQ(ScreenPixel(HandleOf(check), {140, 12}), page);
    EXPECT_EQ(ScreenPixel(HandleOf(inGroup), {140, 12}), page);
    EXPECT_EQ(ScreenPixel(HandleOf(group), {100, 80}), page);
    EXPECT_EQ(ScreenPixel(HandleOf(onWindow), {140, 12}), window);
    // Under Tinted the window is not the system button face and pages differ from it; under
    // Classic the window uses the button face.
    if (look == Look::Tinted) {
      EXPECT_NE(window, GetSysColor(COLOR_BTNFACE));
      EXPECT_NE(page, window);
    } else {
      EXPECT_EQ(window, GetSysColor(COLOR_BTNFACE));
    }
  }
}

// Navigate records the address at once, while its page is still unselected; selecting the page
// then shows the pane and the window stays open.
TEST_F(ContainersTest, WebBrowserPaneKeepsTheAddress) {
  PageControl& pages = AddOuterPages();
  WebBrowser& browser = pages.Page(2).AddWebBrowser({"超文本浏览框1", "", {0, 0, 420, 360}});
  EXPECT_EQ(browser.Address(), "");
  browser.Navigate("http://127.0.0.1:1/广告.html");
  EXPECT_EQ(browser.Address(), "http://127.0.0.1:1/广告.html");
  pages.ClickPage(2);
  Settle();
  EXPECT_TRUE(IsWindowVisible(HandleOf(browser)));
  EXPECT_TRUE(window_->IsOpen());
}

// Page 7 of three still accepts AddButton, but the button gets no window handle, and that page's
// title is empty.
TEST_F(ContainersTest, APageThatDoesNotExistTakesControlsWithoutWindows) {
  PageControl& pages = AddOuterPages();
  Button& nowhere = pages.Page(7).AddButton({"无处", "无处", {0, 0, 10, 10}});
  EXPECT_EQ(HandleOf(nowhere), nullptr);
  EXPECT_EQ(pages.PageTitle(7), "");
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
