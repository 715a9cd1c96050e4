// Grids: the header is row 0 (the list view's column headers), data rows are list items,
// hidden columns keep their texts, and the operator's clicks, edits and keys arrive as
// the list view's notifications and key messages.

#include "win32_test_support.h"

#include <commctrl.h>

namespace velkarn::platform::win32::testing {
namespace {

class GridTest : public Win32Test {
 protected:
  // Every test starts from a seven-column grid, three columns shown 150 wide and four hidden at
  // width 0, with three rows counting the header, and with handlers that log each event to
  // events_, so tests compare the exact sequence.
  void SetUp() override {
    Win32Test::SetUp();
    GridArgs args;
    args.name = "高级表格_小区";
    args.bounds = {10, 10, 480, 300};
    args.columns = {{"小区名字", 150}, {"服务器名", 150}, {"IP端口", 150},
                    {"IP端口1", 0},   {"IP端口2", 0},   {"未知数据_端口号", 0},
                    {"未知数据_IP", 0}};
    grid_ = &window_->AddGrid(args);
    // The row count includes header row 0, so 3 gives two list items, rows 1 and 2.
    grid_->SetRowCount(3);
    grid_->SetCell(1, 0, "新建小区");
    grid_->SetCell(2, 0, "二区");
    grid_->onLeftButtonUp = [this] { Note("left"); };
    grid_->onRightButtonUp = [this] { Note("right"); };
    // The edit handler reads the cell back, so the log holds the text the grid has when it reports
    // the edit.
    grid_->onEditFinished = [this](int row, int column) {
      events_.push_back("edited " + std::to_string(row) + "," + std::to_string(column) + " " +
                        grid_->Cell(row, column));
    };
    grid_->onKeyUp = [this](int key) { events_.push_back("key " + std::to_string(key)); };
  }

  // Records the event with the cursor as the handler sees it.
  void Note(const std::string& what) {
    events_.push_back(what + " " + std::to_string(grid_->CursorRow()) + "," +
                      std::to_string(grid_->CursorColumn()));
  }

  HWND List() { return HandleOf(*grid_); }

  Grid* grid_ = nullptr;
  std::vector<std::string> events_;
};

// Row 0 reads and writes the column headers, and the list view holds only data rows, two here.
// Hidden columns have width 0 yet keep their text, and a read past the last row or column gives
// empty text.
TEST_F(GridTest, HeaderRowIsTheColumnHeadersAndHiddenColumnsKeepTexts) {
  EXPECT_EQ(grid_->RowCount(), 3);
  EXPECT_EQ(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(grid_->Cell(0, 0), "小区名字");
  EXPECT_EQ(grid_->Cell(0, 6), "未知数据_IP");
  grid_->SetCell(0, 2, "IP:端口");
  EXPECT_EQ(grid_->Cell(0, 2), "IP:端口");

  for (int column = 3; column <= 6; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, column, 0), 0);
    const std::string text = "127.0.0.1:" + std::to_string(8900 + column);
    grid_->SetCell(2, column, text);
    EXPECT_EQ(grid_->Cell(2, column), text);
  }
  EXPECT_EQ(grid_->Cell(1, 0), "新建小区");
  EXPECT_EQ(grid_->Cell(3, 0), "");
  EXPECT_EQ(grid_->Cell(1, 7), "");
}

// SetRowCount adds empty rows, InsertRow moves later rows down and DeleteRow moves them up; the
// header can be neither deleted nor counted away, so SetRowCount(0) leaves one row that still has
// its titles.
TEST_F(GridTest, RowsGrowShrinkInsertAndDelete) {
  grid_->SetRowCount(5);
  EXPECT_EQ(grid_->RowCount(), 5);
  EXPECT_EQ(grid_->Cell(4, 0), "");
  grid_->InsertRow(1);
  EXPECT_EQ(grid_->Cell(1, 0), "");
  EXPECT_EQ(grid_->Cell(2, 0), "新建小区");
  grid_->DeleteRow(1);
  EXPECT_EQ(grid_->Cell(1, 0), "新建小区");
  grid_->DeleteRow(0);  // the header stays
  EXPECT_EQ(grid_->RowCount(), 5);
  grid_->SetRowCount(0);
  EXPECT_EQ(grid_->RowCount(), 1);
  EXPECT_EQ(grid_->Cell(0, 1), "服务器名");
}

// The logged cursor shows each click moved the cursor before its handler ran; the click on the
// hidden column logs nothing and leaves the cursor at 1,0, and clicking gives the grid focus.
TEST_F(GridTest, ClicksMoveTheCursorBeforeTheHandlerRuns) {
  grid_->ClickCell(2, 1);
  grid_->RightClickCell(1, 0);
  grid_->ClickCell(1, 5);  // a hidden column can't be clicked
  EXPECT_EQ(events_, (std::vector<std::string>{"left 2,1", "right 1,0"}));
  EXPECT_EQ(grid_->CursorRow(), 1);
  EXPECT_EQ(grid_->CursorColumn(), 0);
  EXPECT_TRUE(grid_->HasFocus());
}

// EditCell changes the cell, moves the cursor there and reports row, column and the new text. The
// manual route's editor is an edit box made a child of the list view, holding the cell's text.
TEST_F(GridTest, EditingACellChangesItAndSaysWhichCell) {
  grid_->EditCell(2, 1, "魔域");
  EXPECT_EQ(grid_->Cell(2, 1), "魔域");
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.back(), "edited 2,1 魔域");
  EXPECT_EQ(grid_->CursorRow(), 2);
  EXPECT_EQ(grid_->CursorColumn(), 1);

  // The same by hand: a second click on the cursor cell opens the editor, Esc drops it.
  grid_->ClickCell(1, 0);
  grid_->ClickCell(1, 0);
  const HWND editor = GetFocus();
  ASSERT_NE(editor, List());
  EXPECT_EQ(GetParent(editor), List());
  EXPECT_EQ(WideText(editor), L"新建小区");
  SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"不要了"));
  SendMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(grid_->Cell(1, 0), "新建小区");
  EXPECT_FALSE(IsWindowVisible(editor));
  // The last event is still the second click, so dropping the editor with Esc reported no edit and
  // kept the old text.
  EXPECT_EQ(events_.back(), "left 1,0");
}

TEST_F(GridTest, TypingIntoTheGridEditsTheCursorCell) {
  grid_->ClickCell(2, 2);
  SendMessageW(List(), WM_CHAR, L'1', 1);
  const HWND editor = GetFocus();
  ASSERT_NE(editor, List());
  SendMessageW(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"27.0.0.1:5816"));
  SetFocus(List());  // leaving the cell keeps the text
  EXPECT_EQ(grid_->Cell(2, 2), "127.0.0.1:5816");
  EXPECT_EQ(events_.back(), "edited 2,2 127.0.0.1:5816");
}

// Each key reaches onKeyUp with its virtual-key code, VK_DOWN 40, VK_RIGHT 39 and 'V' 86, and
// arrows move the cursor, which stops at column 2, the last shown one.
TEST_F(GridTest, KeysAreAnnouncedAndArrowsMoveTheCursor) {
  grid_->SetCursor(1, 0);
  grid_->PressKey(VK_DOWN);
  grid_->PressKey(VK_RIGHT);
  grid_->PressKey('V');
  EXPECT_EQ(grid_->CursorRow(), 2);
  EXPECT_EQ(grid_->CursorColumn(), 1);
  EXPECT_EQ(events_, (std::vector<std::string>{"key 40", "key 39", "key 86"}));
  grid_->PressKey(VK_RIGHT);
  grid_->PressKey(VK_RIGHT);  // past the last shown column the cursor stays
  EXPECT_EQ(grid_->CursorColumn(), 2);
}

// A disabled grid ignores clicks, edits and keys: nothing is logged and the cell keeps its text.
TEST_F(GridTest, ActionsNeedAnEnabledGrid) {
  grid_->SetEnabled(false);
  grid_->ClickCell(1, 0);
  grid_->EditCell(1, 0, "改");
  grid_->PressKey('V');
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(grid_->Cell(1, 0), "新建小区");
}

// LVM_GETSUBITEMRECT takes the subitem in top and the rectangle kind in left, so each call
// measures one cell: item 0 is row 1, item 1 is row 2, and subitem 1 is column 1. The pixel 4 in
// from the cell's right edge shows the highlight colour for the cursor cell and the window colour
// for the cell below it.
TEST_F(GridTest, CursorCellIsDrawnHighlighted) {
  grid_->ClickCell(1, 1);
  Settle();
  RECT cell{};
  cell.top = 1;
  cell.left = LVIR_BOUNDS;
  SendMessageW(List(), LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
  const COLORREF cursor = ScreenPixel(List(), {cell.right - 4, (cell.top + cell.bottom) / 2});
  EXPECT_EQ(cursor, GetSysColor(COLOR_HIGHLIGHT));
  cell.top = 2;
  cell.left = LVIR_BOUNDS;
  SendMessageW(List(), LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(ScreenPixel(List(), {cell.right - 4, (cell.top + cell.bottom) / 2}),
            GetSysColor(COLOR_WINDOW));
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
