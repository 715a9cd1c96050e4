// Report list views: columns, rows and cells as the control holds them, and the
// operator's clicks as the control's own notifications.

#include "win32_test_support.h"

#include <commctrl.h>

namespace velkarn::platform::win32::testing {
namespace {

// The fixture builds a list view with four columns, the last of width 0, and three rows. Each
// notification is recorded together with the row that is selected when it fires.
class ListViewTest : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    ListViewArgs args;
    args.name = "超级列表框1";
    args.bounds = {10, 10, 500, 200};
    args.columns = {{"区名", 120}, {"目录", 120}, {"端口", 80}, {"隐藏", 0}};
    list_ = &window_->AddListView(args);
    list_->AddRow({"一区", "S1", "5816", "甲"});
    list_->AddRow({"二区", "S2", "5817", "乙"});
    list_->AddRow({"三区", "S3", "5818", "丙"});
    list_->onSelectionChange = [this] { events_.push_back("select " + std::to_string(list_->SelectedRow())); };
    list_->onRightClick = [this] { events_.push_back("right " + std::to_string(list_->SelectedRow())); };
    list_->onDoubleClick = [this] { events_.push_back("double " + std::to_string(list_->SelectedRow())); };
  }

  ListView* list_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(ListViewTest, HoldsColumnsRowsAndCells) {
  const HWND list = HandleOf(*list_);
  // The header control counts all four columns, the zero-width one included.
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 3, 0), 0);
  EXPECT_EQ(list_->RowCount(), 3);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(list_->Cell(1, 0), "二区");
  EXPECT_EQ(list_->Cell(2, 3), "丙");
  // A row or column past the end reads as "", with no error.
  EXPECT_EQ(list_->Cell(3, 0), "");
  EXPECT_EQ(list_->Cell(0, 4), "");
  list_->SetCell(0, 1, "新目录");
  EXPECT_EQ(list_->Cell(0, 1), "新目录");
  // Full-row selection and grid lines must both be set in the extended style.
  const DWORD style = static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  EXPECT_TRUE(style & LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(style & LVS_EX_GRIDLINES);

  list_->DeleteRow(0);
  EXPECT_EQ(list_->RowCount(), 2);
  EXPECT_EQ(list_->Cell(0, 0), "二区");
  list_->ClearRows();
  EXPECT_EQ(list_->RowCount(), 0);
  // SetCell, DeleteRow and ClearRows raise no notifications.
  EXPECT_TRUE(events_.empty());
}

// A click on the row already selected gives no second "select". A right or double click first
// selects its row, giving "select", then notifies; RightClickRow(-1) clears the selection before
// "right -1".
TEST_F(ListViewTest, ClicksSelectThenNotify) {
  list_->ClickRow(1);
  list_->ClickRow(1);
  list_->RightClickRow(2);
  list_->DoubleClickRow(0);
  list_->RightClickRow(-1);
  EXPECT_EQ(events_, (std::vector<std::string>{"select 1", "select 2", "right 2", "select 0",
                                                "double 0", "select -1", "right -1"}));
  EXPECT_EQ(list_->SelectedRow(), -1);
}

// SelectRow changes the control's own selection state without notifying, and nothing arrives even
// after Settle.
TEST_F(ListViewTest, SelectingIsSilentAndShows) {
  list_->SelectRow(2);
  EXPECT_EQ(list_->SelectedRow(), 2);
  EXPECT_EQ(SendMessageW(HandleOf(*list_), LVM_GETITEMSTATE, 2, LVIS_SELECTED), LVIS_SELECTED);
  list_->SelectRow(-1);
  EXPECT_EQ(list_->SelectedRow(), -1);
  Settle();
  EXPECT_TRUE(events_.empty());
}

// Returning TRUE to HDN_BEGINTRACKW stops a header drag, so column 3 of width 0 cannot be widened
// while column 1 still can.
TEST_F(ListViewTest, HiddenColumnCannotBeDraggedOpen) {
  const HWND list = HandleOf(*list_);
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  NMHEADERW track{};
  track.hdr.hwndFrom = header;
  track.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(header));
  track.hdr.code = HDN_BEGINTRACKW;
  track.iItem = 3;
  EXPECT_EQ(SendMessageW(list, WM_NOTIFY, track.hdr.idFrom, reinterpret_cast<LPARAM>(&track)), TRUE);
  track.iItem = 1;
  EXPECT_EQ(SendMessageW(list, WM_NOTIFY, track.hdr.idFrom, reinterpret_cast<LPARAM>(&track)), FALSE);
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
