// The file steps of a self-update on the test prefix's file system: the running file parked
// in the temporary folder and marked for deletion at restart, the browser's cookie files,
// and the update window's bar while a download runs.

#include "platform/update_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "platform/win32/win32_window_system.h"
#include "support/scratch_directory.h"
#include "gui/download_with_progress.h"
#include "update/update_service_client.h"
#include "win32_test_support.h"

#include <commctrl.h>

namespace velkarn {
namespace {

using platform::win32::testing::HandleOf;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::UpdateServiceClient;
using testing::WriteFixtureFile;

// The paths waiting in the system's list of files to delete or rename at the next restart.
std::wstring PendingRestartOperations() {
  // 32768 wide characters, of which the last two are never offered to RegGetValueW, so the
  // multi-string always ends in zeros.
  wchar_t value[32768] = {};
  DWORD bytes = sizeof(value) - 2 * sizeof(wchar_t);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                   L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, value, &bytes) != ERROR_SUCCESS) {
    return {};
  }
  // bytes is what was written. Zero separators become newlines so that find can search across
  // entries.
  std::wstring joined(value, bytes / sizeof(wchar_t));
  for (wchar_t& c : joined) {
    if (c == L'\0') c = L'\n';
  }
  return joined;
}

// Windows file names compare without case, so both sides are lowercased before searching.
std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = towlower(c);
  return text;
}

TEST(UpdateFilesTest, TheMovedFileWaitsInTheTemporaryFolderUntilRestart) {
  ScratchDirectory scratch("update-files");
  WriteFixtureFile(scratch / "Velkarn.exe", "old program");

  // The moved file's name in the temporary folder must start with "_@".
  const auto moved = platform::MoveFileAwayUntilRestart(scratch / "Velkarn.exe", "_@");

  ASSERT_TRUE(moved);
  EXPECT_FALSE(PathExists(scratch / "Velkarn.exe"));
  const std::string folder = platform::TemporaryFolder() + "\\";
  ASSERT_TRUE(moved->path.starts_with(folder)) << moved->path;
  EXPECT_TRUE(moved->path.substr(folder.size()).starts_with("_@")) << moved->path;
  EXPECT_EQ(ReadFixtureFile(moved->path), "old program");
  // deletedAtRestart says the restart deletion was requested. The registry check below confirms
  // the entry is there.
  EXPECT_TRUE(moved->deletedAtRestart);
  const std::wstring name = Lower(platform::ToWideText(moved->path.substr(folder.size())));
  EXPECT_NE(Lower(PendingRestartOperations()).find(name), std::wstring::npos);
  platform::DeleteOneFile(moved->path);
}

TEST(UpdateFilesTest, AFileThatCantBeMovedStaysAndLeavesNoTemporaryName) {
  ScratchDirectory scratch("update-files-missing");
  // Counts "_@" names before and after, since other runs may have left some. A failed move must
  // not add one. An empty listing counts as 0.
  const auto before = platform::ListMatchingEntries(platform::TemporaryFolder() + "\\_@*");

  EXPECT_FALSE(platform::MoveFileAwayUntilRestart(scratch / "missing.exe", "_@"));

  const auto after = platform::ListMatchingEntries(platform::TemporaryFolder() + "\\_@*");
  EXPECT_EQ(before ? before->size() : 0, after ? after->size() : 0);
}

// The per-user key whose Cookies value names the folder ClearBrowserCookies is expected to clear.
constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Points the "Cookies" value of the user's shell folders at a folder while it lives, and
// puts back what was there (a fresh prefix has no such value).
class CookieFolderSetting {
 public:
  // Reads the old value first so the destructor can put it back. If it can't be read, previous_
  // stays empty.
  explicit CookieFolderSetting(const std::string& folder) {
    wchar_t value[MAX_PATH + 1] = {};
    // One wchar_t is held back so the string stays null-terminated.
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, kShellFolders, L"Cookies", RRF_RT_REG_SZ, nullptr, value, &bytes) ==
        ERROR_SUCCESS) {
      previous_ = std::wstring(value);
    }
    Set(platform::ToWideText(folder));
  }
  ~CookieFolderSetting() {
    if (previous_) {
      Set(*previous_);
    } else {
      // There was no value before, so the one this object wrote is deleted rather than left
      // pointing into the scratch folder.
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, L"Cookies");
    }
  }

 private:
  static void Set(const std::wstring& folder) {
    // The size in bytes includes the terminating zero that REG_SZ data carries.
    RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, L"Cookies", REG_SZ, folder.c_str(),
                    static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  }

  std::optional<std::wstring> previous_;
};

// Only names ending exactly in .txt, in any case, are deleted, read-only ones too. index.txt1 and
// index.dat stay.
TEST(UpdateFilesTest, ClearingCookiesDeletesTheTextFilesOfTheCookieFolderOnly) {
  ScratchDirectory scratch("update-cookies");
  const std::string folder = scratch / "Cookies";
  testing::MakeFixtureDirectory(folder);
  const CookieFolderSetting setting(folder);
  const std::string plain = folder + "\\operator@127.0.0.1.txt";
  const std::string readOnly = folder + "\\operator@example.TXT";
  const std::string longer = folder + "\\index.txt1";
  const std::string other = folder + "\\index.dat";
  for (const std::string& path : {plain, readOnly, longer, other}) WriteFixtureFile(path, "cookie");
  testing::MakeReadOnly(readOnly);

  platform::ClearBrowserCookies();

  EXPECT_FALSE(PathExists(plain));
  EXPECT_FALSE(PathExists(readOnly));
  EXPECT_TRUE(PathExists(longer));
  EXPECT_TRUE(PathExists(other));
}

TEST(UpdateFilesTest, ClearingCookiesWithoutACookieFolderDoesNothing) {
  ScratchDirectory scratch("update-cookies-missing");
  // The folder named in the setting doesn't exist, and a .txt file elsewhere in scratch must
  // survive.
  const CookieFolderSetting setting(scratch / "no such folder");
  WriteFixtureFile(scratch / "kept.txt", "not a cookie");

  platform::ClearBrowserCookies();

  EXPECT_TRUE(PathExists(scratch / "kept.txt"));
}

// The bar's positions, read every 50 ms by a timer of its window while a case's program
// file downloads.
struct BarRun {
  // range is PBM_GETRANGE's high limit, positions are the timer's samples during the download, and
  // last is the bar's position after it ends.
  OperationResult result;
  int range = 0;
  std::vector<int> positions;
  int last = 0;
};

BarRun DownloadCase(const std::string& caseName, const std::string& target) {
  auto windows = platform::MakeWin32WindowSystem();
  auto window = windows->MakeWindow({"更新窗口", "更新窗口", 380, 79}, nullptr);
  auto& bar = window->AddProgressBar({"进度条1", "", {10, 12, 344, 20}});
  window->Show();
  BarRun run;
  const HWND barHandle = HandleOf(bar);
  // Timer callbacks run only while messages are dispatched, so every sample is taken during
  // DownloadWithProgress.
  window->StartTimer(50, [&] {
    run.positions.push_back(static_cast<int>(SendMessageW(barHandle, PBM_GETPOS, 0, 0)));
  });
  run.result = DownloadWithProgress(*windows, UpdateServiceClient().ProgramAddress(caseName), target, bar);
  // FALSE asks for the high limit of the range.
  run.range = static_cast<int>(SendMessageW(barHandle, PBM_GETRANGE, FALSE, 0));
  run.last = bar.Position();
  return run;
}

// The no-length case announces no total size, so the bar stays at 0 of 1000. At least three
// samples show the download lasted long enough to be watched.
TEST(DownloadWithProgressTest, TheBarStaysAtZeroWithoutATotalSize) {
  ScratchDirectory scratch("update-bar");
  const BarRun run = DownloadCase("no-length", scratch / "new.exe");

  ASSERT_TRUE(run.result.IsDone()) << run.result.reason;
  EXPECT_EQ(ReadFixtureFile(scratch / "new.exe"), UpdateServiceClient::ProgramBytes("no-length"));
  EXPECT_EQ(run.range, 1000);
  EXPECT_GE(run.positions.size(), 3u);
  for (int position : run.positions) EXPECT_EQ(position, 0);
  EXPECT_EQ(run.last, 0);
}

// The slow case gives the timer at least one sample strictly between 0 and 1000, and the bar ends
// at 1000.
TEST(DownloadWithProgressTest, TheBarShowsThousandthsOfTheAnnouncedSize) {
  ScratchDirectory scratch("update-bar-total");
  const BarRun run = DownloadCase("slow", scratch / "new.exe");

  ASSERT_TRUE(run.result.IsDone()) << run.result.reason;
  EXPECT_EQ(run.range, 1000);
  bool betweenEnds = false;
  for (int position : run.positions) betweenEnds = betweenEnds || (position > 0 && position < 1000);
  EXPECT_TRUE(betweenEnds);
  EXPECT_EQ(run.last, 1000);
}

}  // namespace
}  // namespace velkarn
