/*
 * Tests the headless window system, which keeps windows, controls, menus, message boxes and a
 * clock in memory with no real screen. Each test builds controls on the fixture's window and
 * drives them as an operator would (Click, RightClickRow, EditCell, PopUp), then checks control
 * state, the callbacks that fired and the system's Log. Scripted answers (ChooseNextMenuItem,
 * AnswerNextMessage, DriveNextModal) are queued before the call that uses them up. Time is
 * virtual: Pause and timed boxes advance NowMs, fire due timers and run work queued from other
 * threads.
 */
#include "platform/headless/headless_window_system.h"

#include <gtest/gtest.h>

#include <thread>

namespace velkarn::platform::headless {
namespace {

class HeadlessWindowSystemTest : public ::testing::Test {
 protected:
  HeadlessWindowSystem system;
  // The window is built from system in its initializer, so system must stay declared first:
  // members are constructed in declaration order and destroyed in reverse, so the window never
  // outlives its system.
  std::unique_ptr<Window> window = system.MakeWindow({"主窗口", "Velkarn", 945, 492}, nullptr);
};

// Find looks through nested page controls and group boxes, so a box three levels down is found
// from the window.
TEST_F(HeadlessWindowSystemTest, FindsControlsInsidePagesAndGroups) {
  auto& outer = window->AddPageControl({{"选择夹1", "", {}}, {"服务器管理", "关于工具"}});
  auto& inner = outer.Page(0).AddPageControl({{"选择夹3", "", {}}, {"主控制台", "设置"}});
  auto& group = inner.Page(1).AddGroupBox({"外网IP设置", "外网IP设置", {}});
  auto& box = group.AddIpAddressBox({"服务器外网IP1：", "", {}});
  EXPECT_EQ(window->Find<IpAddressBox>("服务器外网IP1："), &box);
  EXPECT_EQ(window->Find<PageControl>("选择夹3"), &inner);
  // The name exists, but on an IpAddressBox, so asking for a Button of that name gives nullptr
  // rather than a wrong cast.
  EXPECT_EQ(window->Find<Button>("服务器外网IP1："), nullptr) << "wrong kind";
  EXPECT_EQ(window->FindControl("missing"), nullptr);
}

// Radio exclusion goes by the group string ("network", "post"), not by creation order; both
// "network" buttons start checked because creation does not enforce exclusion.
TEST_F(HeadlessWindowSystemTest, RadioButtonsOfAGroupExcludeEachOther) {
  auto& wide = window->AddRadioButton({{"外网", "外网", {}}, "network", true});
  auto& local = window->AddRadioButton({{"单机", "单机", {}}, "network", true});
  auto& other = window->AddRadioButton({{"改MSG端口", "改MSG端口", {}}, "post", true});
  int clicks = 0;
  local.onClick = [&] { ++clicks; };
  EXPECT_TRUE(wide.Checked() && local.Checked()) << "both selected as created";
  local.Click();
  EXPECT_FALSE(wide.Checked());
  EXPECT_TRUE(local.Checked());
  EXPECT_TRUE(other.Checked()) << "another group is untouched";
  EXPECT_EQ(clicks, 1);
  // Only Click unchecks the rest of the group; SetChecked on wide leaves local checked as well.
  wide.SetChecked(true);
  EXPECT_TRUE(local.Checked()) << "a setter changes only its own button";
  local.SetEnabled(false);
  local.Click();
  EXPECT_EQ(clicks, 1) << "a disabled control ignores the operator";
}

// RightClickRow selects the row before onRightClick runs, so the handler reads the clicked row; -1
// clears the selection, and Cell(-1, 0) reads "".
TEST_F(HeadlessWindowSystemTest, ListRightClickSelectsTheRowBeforeItsEvent) {
  auto& list = window->AddListView({{"超级列表框1", "", {}}, {{"区号", 40}, {"目录", 70}}});
  list.AddRow({"1", "1区"});
  list.AddRow({"2"});
  std::vector<std::string> seen;
  list.onRightClick = [&] { seen.push_back(list.Cell(list.SelectedRow(), 0)); };
  list.RightClickRow(1);
  list.RightClickRow(-1);
  EXPECT_EQ(seen, (std::vector<std::string>{"2", ""}));
  EXPECT_EQ(list.SelectedRow(), -1);
  EXPECT_EQ(list.Cell(1, 1), "") << "missing cells are empty";
  EXPECT_EQ(list.Cell(5, 0), "");
  list.SelectRow(0);
  // Deleting the selected row resets the selection to -1 and moves the next row up to index 0.
  list.DeleteRow(0);
  EXPECT_EQ(list.SelectedRow(), -1);
  EXPECT_EQ(list.Cell(0, 0), "2");
}

// Row 0 of a grid is its header, holding the column titles, so a new grid counts one row and row 1
// is the first data row; a width-0 column still holds its text.
TEST_F(HeadlessWindowSystemTest, GridKeepsHeadersAndHiddenColumns) {
  auto& grid = window->AddGrid({{"高级表格_小区", "", {}}, {{"小区名字", 150}, {"未知数据_IP", 0}}});
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(0, 1), "未知数据_IP");
  grid.SetRowCount(3);
  grid.SetCell(2, 1, "10.0.0.1");
  std::vector<std::pair<int, int>> edits;
  grid.onEditFinished = [&](int row, int column) { edits.emplace_back(row, column); };
  grid.EditCell(1, 0, "一区");
  // Only the edit of row 1 reaches onEditFinished, and the header keeps "小区名字".
  grid.EditCell(0, 0, "header");  // the header row is not editable
  EXPECT_EQ(edits, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(grid.Cell(2, 1), "10.0.0.1");
  EXPECT_EQ(grid.Cell(0, 0), "小区名字");
  grid.SetRowCount(0);
  EXPECT_EQ(grid.RowCount(), 1) << "the header row stays";
}

// Each ChooseNextMenuItem answers the next PopUp only. A hidden item, a disabled item and a
// submenu header ("老端") are each logged "(not available)" and do not reach onChoose; the fifth
// PopUp has nothing queued and is logged "(dismissed)".
TEST_F(HeadlessWindowSystemTest, MenusLeaveOutHiddenItemsAndRefuseUnavailableOnes) {
  auto& menu = window->AddMenu("部署程序", {{"老端", {{"部署345端丨原178端"}, {"部署898端"}}},
                                             {"新端", {{"部署1640端"}, {"部署165X端"}}}});
  menu.SetItemVisible("部署165X端", false);
  menu.SetItemEnabled("部署898端", false);
  std::vector<std::string> chosen;
  menu.onChoose = [&](const std::string& item) { chosen.push_back(item); };
  for (const char* item : {"部署1640端", "部署165X端", "部署898端", "老端"}) {
    system.ChooseNextMenuItem(item);
    menu.PopUp();
  }
  menu.PopUp();
  EXPECT_EQ(chosen, std::vector<std::string>{"部署1640端"});
  EXPECT_EQ(system.Log(), (std::vector<std::string>{
                              "menu 部署程序: 部署1640端", "menu 部署程序: 部署165X端 (not available)",
                              "menu 部署程序: 部署898端 (not available)",
                              "menu 部署程序: 老端 (not available)", "menu 部署程序: (dismissed)"}));
  // ShownItems is read through HeadlessMenu; it indents submenu items by two spaces, marks the
  // disabled item "(灰)" and leaves the hidden one out.
  EXPECT_EQ(static_cast<HeadlessMenu&>(menu).ShownItems(),
            (std::vector<std::string>{"老端", "  部署345端丨原178端", "  部署898端(灰)", "新端",
                                      "  部署1640端"}));
}

// With no answer queued, a Plain box gives Ok and a YesNo box gives No; AnswerNextMessage sets the
// answer for the next box only. An empty title is recorded as "信息：".
TEST_F(HeadlessWindowSystemTest, MessageBoxesAreRecordedAndAnswered) {
  EXPECT_EQ(system.ShowMessage({"保存成功", "", MessageForm::Plain}, window.get()), MessageAnswer::Ok);
  EXPECT_EQ(system.ShowMessage({"你确定要关闭此程序吗?", "关闭", MessageForm::YesNo}, nullptr),
            MessageAnswer::No);
  system.AnswerNextMessage(MessageAnswer::Yes);
  EXPECT_EQ(system.ShowMessage({"是否删除该服务器？", "删除服务器", MessageForm::YesNo}, nullptr),
            MessageAnswer::Yes);
  EXPECT_EQ(system.Messages().front(), (ShownMessage{"保存成功", "信息：", MessageForm::Plain}));
  EXPECT_EQ(system.Messages().size(), 3u);
  // An unanswered timed box gives nullopt after moving the clock by its whole 5000 ms time-out,
  // from 0 to 5000.
  EXPECT_EQ(system.ShowTimedMessage({"有新版本", "友情提醒"}, nullptr, 5000), std::nullopt);
  EXPECT_EQ(system.NowMs(), 5000u) << "an unanswered timed box waits for its time-out";
}

// RunModal hands the window to the callback queued by DriveNextModal; the owner is disabled while
// that callback runs and enabled again afterwards. A modal with no driver is closed at once, and
// each RunModal adds one "modal" log entry.
TEST_F(HeadlessWindowSystemTest, ModalWindowsBlockTheirOwnerWhileDriven) {
  auto editor = system.MakeWindow({"增加区服", "增加区服", 536, 347}, window.get());
  auto& save = editor->AddButton({"增  加", "增  加", {}});
  bool ownerEnabledInside = true;
  save.onClick = [&] { editor->Close(); };
  system.DriveNextModal([&](HeadlessWindow& modal) {
    ownerEnabledInside = static_cast<HeadlessWindow*>(window.get())->Enabled();
    modal.Find<Button>("增  加")->Click();
  });
  system.RunModal(*editor);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(static_cast<HeadlessWindow*>(window.get())->Enabled());
  EXPECT_FALSE(editor->IsOpen());

  auto second = system.MakeWindow({"增加区服", "增加区服", 536, 347}, window.get());
  system.RunModal(*second);
  EXPECT_FALSE(second->IsOpen()) << "an undriven modal window is closed";
  EXPECT_EQ(system.Log(), (std::vector<std::string>{"modal 增加区服", "modal 增加区服"}));
}

// onCloseRequest returning false keeps the window open; once it returns true, the window and the
// window it owns are both closed.
TEST_F(HeadlessWindowSystemTest, ClosingAsksFirstAndTakesOwnedWindowsAlong) {
  auto owned = system.MakeWindow({"服务器列表编辑器", "", 900, 467}, window.get());
  bool allow = false;
  window->onCloseRequest = [&] { return allow; };
  window->RequestClose();
  EXPECT_TRUE(window->IsOpen());
  allow = true;
  window->RequestClose();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(owned->IsOpen());
}

// A 1000 ms timer fires at 1000 and 2000 during Pause(2500); during Pause(3000) it fires at 3000
// and stops itself. Pauses records the requested lengths, and NowMs ends at 2500 + 3000 = 5500.
TEST_F(HeadlessWindowSystemTest, PausesRunInVirtualTimeAndFireTimers) {
  std::vector<std::uint64_t> ticks;
  int timer = 0;
  timer = window->StartTimer(1000, [&] {
    ticks.push_back(system.NowMs());
    if (ticks.size() == 3) window->StopTimer(timer);
  });
  system.Pause(2500);
  system.Pause(3000);
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{1000, 2000, 3000}));
  EXPECT_EQ(system.Pauses(), (std::vector<int>{2500, 3000}));
  EXPECT_EQ(system.NowMs(), 5500u);
}

// Work posted from the window thread runs inside RunOnWindowThread. Work from the worker waits, so
// ran stays 1 after join, and runs during the next Pause.
TEST_F(HeadlessWindowSystemTest, WorkFromOtherThreadsWaitsForTheWindowThread) {
  int ran = 0;
  system.RunOnWindowThread([&] { ++ran; });
  EXPECT_EQ(ran, 1) << "on the window thread it runs at once";
  std::thread worker([&] { system.RunOnWindowThread([&] { ++ran; }); });
  worker.join();
  EXPECT_EQ(ran, 1);
  system.Pause(10);
  EXPECT_EQ(ran, 2);
}

// The box keeps only four dot-separated decimal parts of 0 to 255 each. Leading zeros are dropped
// ("010" becomes "10"), and any other text reads back as "".
TEST_F(HeadlessWindowSystemTest, AddressBoxesHoldOnlyDottedAddresses) {
  auto& box = window->AddIpAddressBox({"服务器外网IP2：", "0.0.0.0", {}});
  EXPECT_EQ(box.Text(), "0.0.0.0");
  struct Case {
    std::string_view typed, shown;
  } cases[] = {{"1.2.3.4", "1.2.3.4"}, {"010.0.0.1", "10.0.0.1"}, {"1.2.3", ""},
               {"1.2.3.4.5", ""},      {"256.1.1.1", ""},         {"a.b.c.d", ""},
               {"", ""},               {"1..2.3", ""}};
  for (const auto& c : cases) {
    // The trace labels a failure with the typed text, since the loop shares one EXPECT.
    SCOPED_TRACE(std::string(c.typed));
    box.SetText(c.typed);
    EXPECT_EQ(box.Text(), c.shown);
  }
}

}  // namespace
}  // namespace velkarn::platform::headless
