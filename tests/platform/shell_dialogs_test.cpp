// The file-open dialog and the folder browser, driven while they are open.

#include "support/scratch_directory.h"
#include "platform/wide_text.h"
#include "win32_test_support.h"

#include <commctrl.h>
#include <shlobj.h>

namespace velkarn::platform::win32::testing {
namespace {

using ShellDialogsTest = Win32Test;

std::wstring CurrentFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  return folder;
}

// The dialog's file-name field: a combo box in the explorer-style dialog, else an edit.
HWND FileNameField(HWND dialog) {
  constexpr int kFileNameCombo = 0x47C;
  constexpr int kFileNameEdit = 0x480;
  HWND field = GetDlgItem(dialog, kFileNameCombo);
  return field ? field : GetDlgItem(dialog, kFileNameEdit);
}

// The browser's folder tree, once it has items: the browser fills it after it opens, and
// a selection sent before is lost.
BOOL CALLBACK FindFilledTree(HWND child, LPARAM found) {
  if (ClassName(child) == "SysTreeView32" && SendMessageW(child, TVM_GETCOUNT, 0, 0) > 0) {
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
  }
  return TRUE;
}

HWND FilledFolderTree(HWND dialog) {
  HWND tree = nullptr;
  EnumChildWindows(dialog, FindFilledTree, reinterpret_cast<LPARAM>(&tree));
  return tree;
}

// The text of the tree's selected item.
std::wstring SelectedItemText(HWND tree) {
  wchar_t text[MAX_PATH] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  item.pszText = text;
  item.cchTextMax = MAX_PATH;
  if (!item.hItem || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return L"";
  return text;
}

TEST_F(ShellDialogsTest, FileDialogGivesTheChosenFileAndLeavesTheCurrentFolder) {
  velkarn::testing::ScratchDirectory scratch("file_dialog");
  const std::string file = scratch / "服务器列表.dat";
  velkarn::testing::WriteFixtureFile(file, "x");
  const std::wstring folderBefore = CurrentFolder();

  std::wstring title;
  std::wstring proposed;
  WhenWindowAppears open(L"#32770", [&](HWND dialog) {
    title = WideText(dialog);
    const HWND field = FileNameField(dialog);
    proposed = WideText(field);
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ToWideText(file).c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  OpenFileArgs args;
  args.title = "读取服务器列表";
  args.fileName = "Server.dat";
  args.filterText = "服务器列表文件(Server.dat)";
  args.filterPattern = "*.dat";
  args.initialFolder = scratch.Path();
  const auto chosen = system_->ChooseFileToOpen(args, window_.get());

  ASSERT_TRUE(open.Acted());
  EXPECT_EQ(title, L"读取服务器列表");
  EXPECT_EQ(proposed, L"Server.dat");
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, file);
  EXPECT_EQ(CurrentFolder(), folderBefore);
}

TEST_F(ShellDialogsTest, CancelledDialogsGiveNothing) {
  {
    WhenWindowAppears open(L"#32770", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(system_->ChooseFileToOpen({"读取", "", "", "", ""}, window_.get()).has_value());
    EXPECT_TRUE(open.Acted());
  }
  {
    WhenWindowAppears open(L"#32770", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(system_->ChooseFolder("选择目录", false, window_.get()).has_value());
    EXPECT_TRUE(open.Acted());
  }
}

TEST_F(ShellDialogsTest, FolderBrowserGivesTheChosenFolder) {
  velkarn::testing::ScratchDirectory scratch("folder_dialog");
  const std::string folder = scratch / "魔域服务端";
  velkarn::testing::MakeFixtureDirectory(folder);
  // The browser expands the tree down to a selected folder as it goes, so the selection
  // is sent again until the tree shows the folder selected.
  const auto folderSelected = [&](HWND dialog) {
    HWND tree = FilledFolderTree(dialog);
    if (!tree) return false;
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(ToWideText(folder).c_str()));
    return SelectedItemText(tree) == L"魔域服务端";
  };
  WhenWindowAppears open(L"#32770", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); },
                         folderSelected);
  const auto chosen = system_->ChooseFolder("选择端的安装目录", false, window_.get());
  ASSERT_TRUE(open.Acted());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, folder);
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
