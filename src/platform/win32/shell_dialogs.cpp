#include "platform/win32/shell_dialogs.h"

#include <memory>
#include <vector>

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/wide_text.h"

namespace velkarn::platform::win32 {
namespace {

// Room for long paths in the dialog's file-name buffer.
constexpr std::size_t kPathCapacity = 32768;

// COM for the calling thread, for as long as the dialog runs.
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

struct ItemIdListFreer {
  void operator()(ITEMIDLIST* list) const noexcept { CoTaskMemFree(list); }
};

// The dialog would resolve "./" against whatever the current folder is when it runs.
std::wstring AbsoluteFolder(const std::string& folder) {
  const std::wstring wide = ToWideText(folder);
  if (wide.empty()) return {};
  std::wstring full(kPathCapacity, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return wide;
  full.resize(length);
  return full;
}

// "text\0pattern\0\0"; the shown text defaults to the pattern.
std::wstring FilterOf(const OpenFileArgs& args) {
  if (args.filterPattern.empty()) return {};
  std::wstring filter = ToWideText(args.filterText.empty() ? args.filterPattern : args.filterText);
  filter += L'\0';
  filter += ToWideText(args.filterPattern);
  filter += L'\0';
  return filter;
}

}  // namespace

std::optional<std::string> ChooseFileToOpenWithDialog(const OpenFileArgs& args, HWND owner) {
  std::vector<wchar_t> file(kPathCapacity, L'\0');
  const std::wstring proposed = ToWideText(args.fileName);
  std::copy_n(proposed.begin(), std::min(proposed.size(), kPathCapacity - 1), file.begin());
  const std::wstring filter = FilterOf(args);
  const std::wstring folder = AbsoluteFolder(args.initialFolder);
  const std::wstring title = ToWideText(args.title);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  // OFN_NOCHANGEDIR: the dialog would otherwise leave the process in the chosen folder.
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return FromWideText(file.data());
}

std::optional<std::string> ChooseFolderWithDialog(std::string_view title, bool includeFiles,
                                                  HWND owner) {
  ComApartment com;
  const std::wstring wideTitle = ToWideText(title);
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.lpszTitle = wideTitle.c_str();
  // With files shown, "only file-system folders" would grey OK for a chosen file.
  browse.ulFlags = BIF_NEWDIALOGSTYLE | (includeFiles ? BIF_BROWSEINCLUDEFILES : BIF_RETURNONLYFSDIRS);
  std::unique_ptr<ITEMIDLIST, ItemIdListFreer> chosen(SHBrowseForFolderW(&browse));
  if (!chosen) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(chosen.get(), path)) return std::nullopt;
  return FromWideText(path);
}

}  // namespace velkarn::platform::win32
