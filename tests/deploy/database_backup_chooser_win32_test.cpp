// The window in which the operator picks the backup to restore, on real windows: the
// backups as it lists them, and what choosing and closing give.

#include "gui/database_backup_chooser.h"

#include <gtest/gtest.h>

#include <optional>

#include "win32_test_support.h"

#include <commctrl.h>

namespace velkarn {
namespace {

using platform::win32::testing::WhenWindowAppears;
using platform::win32::testing::WideText;
using platform::win32::testing::Win32Test;

// Already newest first, with the second backup of the 110000 second placed ahead of the first; the
// rows are expected in exactly this order, and each case's row index points into it.
const std::vector<std::string> kBackups = {"top1-20261215-120000", "top1-20261215-110000-2",
                                           "top1-20261215-110000"};

// The rows of the chooser's list as shown.
std::vector<std::wstring> ListedRows(HWND chooser) {
  const HWND list = FindWindowExW(chooser, nullptr, WC_LISTVIEWW, nullptr);
  std::vector<std::wstring> rows;
  // Reads the row count, then fetches each row's first-column text by index; a name longer than
  // 127 characters would come back cut short, which none of these are.
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    wchar_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    rows.emplace_back(text);
  }
  return rows;
}

// Clicks the chooser's child button found by its exact caption.
void ClickButton(HWND chooser, const wchar_t* text) {
  SendMessageW(FindWindowExW(chooser, nullptr, L"Button", text), BM_CLICK, 0, 0);
}

// Only a window with this caption counts as the chooser, whatever else of the class appears.
bool IsChooser(HWND window) { return WideText(window) == L"恢复该区数据库"; }

class BackupChooserTest : public Win32Test {};

TEST_F(BackupChooserTest, ListsTheBackupsNewestFirstAndGivesTheChosenOne) {
  struct Case {
    const char* what;
    int row;  // selected before "恢复"; -1 closes with "取消"
    std::optional<std::string> chosen;
  };
  const Case cases[] = {
      {"the newest, selected at first", 0, "top1-20261215-120000"},
      {"another row", 2, "top1-20261215-110000"},
      {"cancelled", -1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::wstring> rows;
    std::wstring label;
    // The handler drives the chooser from inside the ChooseDatabaseBackup call, while it waits for
    // the operator, so the rows are read before a button closes the window.
    WhenWindowAppears chooser(
        L"VelkarnWindow",
        [&](HWND window) {
          rows = ListedRows(window);
          if (c.row < 0) {
            ClickButton(window, L"取消");
            return;
          }
          const HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
          LVITEMW state{};
          // stateMask limits the change to the selected and focused bits and leaves the row's
          // other state alone.
          state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
          state.state = LVIS_SELECTED | LVIS_FOCUSED;
          SendMessageW(list, LVM_SETITEMSTATE, c.row, reinterpret_cast<LPARAM>(&state));
          ClickButton(window, L"恢复");
        },
        IsChooser);

    const auto chosen = ChooseDatabaseBackup(*system_, *window_, "top1", kBackups);

    // Stops the case if the handler never ran, since the rows would then be empty and the result
    // meaningless.
    ASSERT_TRUE(chooser.Acted());
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"top1-20261215-120000", L"top1-20261215-110000-2",
                                               L"top1-20261215-110000"}));
    EXPECT_EQ(chosen, c.chosen);
  }
}

}  // namespace
}  // namespace velkarn
