/*
 * Wraps Win32 file calls behind UTF-8 path strings: attribute queries, folder listings, directory
 * creation and removal, whole-file reads, moves, and replacement of a file's content. Path
 * arguments are converted with ToWideText. On failure the thread's last error tells the cause, and
 * helpers save and restore that error around cleanup calls so a later DeleteFileW cannot overwrite
 * it. ReplaceFileBytes writes the new content into a fresh temporary file, flushes it, then moves
 * it over the target, retrying while another process holds the file, and deletes the temporary if
 * the move never succeeds.
 */
#include "platform/file_system.h"

#include <algorithm>

#include "platform/wide_text.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/writer_temporaries.h"

namespace velkarn::platform {
namespace {

using win32::AdoptHandle;
using win32::UniqueFindHandle;

// Keeps only the three bits callers use; every other attribute is dropped. For example bits 0x410
// (directory plus reparse point) give directory and link true, readOnly false.
PathAttributes FromAttributeBits(DWORD bits) {
  return PathAttributes{
      .directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0,
      .readOnly = (bits & FILE_ATTRIBUTE_READONLY) != 0,
      .link = (bits & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
  };
}

// cFileName is the entry's bare name, not a path, so entries are named relative to the searched
// folder.
DirectoryEntry FromFindData(const WIN32_FIND_DATAW& data) {
  return DirectoryEntry{FromWideText(data.cFileName), FromAttributeBits(data.dwFileAttributes)};
}

// An empty path names nothing; it fails the way the system fails such a name.
bool RefuseEmptyPath(const std::string& path) {
  // True means "refused", so callers return at once on true; a non-empty path leaves the last
  // error untouched.
  if (!path.empty()) return false;
  SetLastError(ERROR_INVALID_NAME);
  return true;
}

// Writes in chunks of at most 1 GiB because WriteFile takes a DWORD count; 3 GiB of bytes goes out
// as three calls, and a short write resumes where it stopped.
bool WriteAll(HANDLE file, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr)) return false;
    // A successful write of zero bytes would loop forever, so it becomes ERROR_WRITE_FAULT.
    if (done == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    written += done;
  }
  return true;
}

// Deletes a file without changing the thread's last error, which still tells why the
// operation that made the file failed.
void DeleteKeepingLastError(const std::wstring& path) {
  const DWORD cause = GetLastError();
  DeleteFileW(path.c_str());
  SetLastError(cause);
}

// Creates a new file holding the pieces, flushed to the disk: a move that puts the file in
// place must not reach the disk before its content, or a power cut could leave the name
// with unwritten bytes. A file that was created but not filled is deleted again.
bool WriteNewFileDurably(const std::wstring& path, std::initializer_list<std::string_view> pieces) {
  // CREATE_NEW fails when the name already exists, so no existing file is ever truncated; share
  // mode 0 keeps other handles out until it is closed.
  auto file = AdoptHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  bool written = true;
  for (std::string_view piece : pieces) {
    if (!WriteAll(file.get(), piece)) {
      written = false;
      break;
    }
  }
  // The flush runs only when every piece was written; a failed write or a failed flush both fall
  // through to the cleanup below.
  if (written && FlushFileBuffers(file.get())) return true;
  const DWORD cause = GetLastError();
  // The handle is closed before DeleteFileW, which cannot delete a file still open without delete
  // sharing.
  file.reset();
  DeleteFileW(path.c_str());
  SetLastError(cause);
  return false;
}

// ERROR_ACCESS_DENIED counts too, so a move refused for any access reason is retried until the
// attempts run out.
bool IsSharingFailure(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

}  // namespace

std::optional<PathAttributes> QueryPathAttributes(const std::string& path) {
  if (RefuseEmptyPath(path)) return std::nullopt;
  // On success the caller's earlier last error is put back, so a successful query never disturbs
  // it; on failure the system's error is left.
  const DWORD earlierError = GetLastError();
  const DWORD bits = GetFileAttributesW(ToWideText(path).c_str());
  if (bits == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  SetLastError(earlierError);
  return FromAttributeBits(bits);
}

std::optional<std::vector<DirectoryEntry>> ListMatchingEntries(const std::string& pattern) {
  if (RefuseEmptyPath(pattern)) return std::nullopt;
  WIN32_FIND_DATAW data;
  HANDLE first = FindFirstFileW(ToWideText(pattern).c_str(), &data);
  if (first == INVALID_HANDLE_VALUE) return std::nullopt;
  UniqueFindHandle find(first);
  std::vector<DirectoryEntry> entries;
  // FindFirstFileW already filled data with the first match, so it is pushed before FindNextFileW
  // is called.
  do {
    entries.push_back(FromFindData(data));
  } while (FindNextFileW(find.get(), &data));
  // The vector always holds at least one entry; the loop ends on any FindNextFileW failure, and
  // the entries read so far are returned.
  return entries;
}

std::optional<DirectoryEntry> FindFirstMatchingEntry(const std::string& pattern) {
  if (RefuseEmptyPath(pattern)) return std::nullopt;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(ToWideText(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  // Only the first match is wanted, so the handle is closed at once; data already holds that
  // match.
  FindClose(find);
  return FromFindData(data);
}

// A name that already exists as a directory counts as success, so creating the same folder twice
// is fine; if a file holds the name, CreateDirectoryW's own error is restored.
bool CreateOneDirectory(const std::string& path) {
  if (CreateDirectoryW(ToWideText(path).c_str(), nullptr)) return true;
  const DWORD cause = GetLastError();
  const auto attributes = QueryPathAttributes(path);
  if (attributes && attributes->directory) return true;
  SetLastError(cause);
  return false;
}

bool RemoveEmptyDirectory(const std::string& path) {
  return RemoveDirectoryW(ToWideText(path).c_str()) != 0;
}

bool DeleteOneFile(const std::string& path) { return DeleteFileW(ToWideText(path).c_str()) != 0; }

// An already writable file succeeds without a SetFileAttributesW call; otherwise only the
// read-only bit goes, so bits 0x21 (read-only plus archive) become 0x20.
bool ClearReadOnlyAttribute(const std::string& path) {
  const std::wstring wide = ToWideText(path);
  const DWORD bits = GetFileAttributesW(wide.c_str());
  if (bits == INVALID_FILE_ATTRIBUTES) return false;
  if (!(bits & FILE_ATTRIBUTE_READONLY)) return true;
  return SetFileAttributesW(wide.c_str(), bits & ~DWORD{FILE_ATTRIBUTE_READONLY}) != 0;
}

std::string TemporaryFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  // GetTempPathW returns the needed size when the buffer is too small, so a length above MAX_PATH
  // means it did not fit.
  if (length == 0 || length > MAX_PATH) return {};
  std::wstring folder(buffer, length);
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return FromWideText(folder);
}

// All three share modes are asked for, so a file another process is writing, renaming or deleting
// can still be read.
std::optional<std::string> ReadFileBytes(const std::string& path) {
  if (RefuseEmptyPath(path)) return std::nullopt;
  auto file = AdoptHandle(CreateFileW(ToWideText(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size;
  // The size is read once; the buffer is sized to it.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 30));
    DWORD done = 0;
    if (!ReadFile(file.get(), bytes.data() + got, chunk, &done, nullptr)) return std::nullopt;
    if (done == 0) break;  // the file shrank while it was read
    got += done;
  }
  // Drops the unread tail when the file shrank; a file that grew after GetFileSizeEx is returned
  // only up to its earlier size.
  bytes.resize(got);
  return bytes;
}

bool ReplaceFileBytes(const std::string& path, std::initializer_list<std::string_view> pieces) {
  if (RefuseEmptyPath(path)) return false;
  const std::wstring target = ToWideText(path);
  // Windows refuses to replace a read-only file; Wine would not, so ask first.
  const DWORD targetBits = GetFileAttributesW(target.c_str());
  // A missing target is not an error here: the move then simply creates it.
  if (targetBits != INVALID_FILE_ATTRIBUTES && (targetBits & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const std::wstring temporary = win32::NewTemporaryNameBeside(target, L".tmp");
  // On failure WriteNewFileDurably has already deleted the temporary and left its own error.
  if (!WriteNewFileDurably(temporary, pieces)) return false;
  // Another program (an editor, a virus scanner) may hold the file for a moment.
  constexpr int kAttempts = 20;
  constexpr DWORD kRetryPauseMs = 50;
  // Twenty attempts with 50 ms pauses between them wait about 950 ms in all for a held file; an
  // error other than a sharing failure stops at once.
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    if (attempt == kAttempts || !IsSharingFailure(GetLastError())) break;
    Sleep(kRetryPauseMs);
  }
  // The temporary is removed while the move's error stays the reported cause.
  DeleteKeepingLastError(temporary);
  return false;
}

// MOVEFILE_COPY_ALLOWED lets the move cross volumes as a copy followed by a delete; unlike
// ReplaceFileBytes there is no read-only check and no retry.
bool MoveFileReplacing(const std::string& source, const std::string& target) {
  if (RefuseEmptyPath(source) || RefuseEmptyPath(target)) return false;
  return MoveFileExW(ToWideText(source).c_str(), ToWideText(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH) != 0;
}

bool MoveFolder(const std::string& source, const std::string& target) {
  if (RefuseEmptyPath(source) || RefuseEmptyPath(target)) return false;
  // Without MOVEFILE_COPY_ALLOWED the call only renames, so it never leaves half a copy.
  return MoveFileExW(ToWideText(source).c_str(), ToWideText(target).c_str(), 0) != 0;
}

std::optional<std::string> CreateTemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return std::nullopt;
  wchar_t path[MAX_PATH];
  // With 0 as the unique number GetTempFileNameW creates an empty file under a generated name, so
  // the returned path already exists and the caller must delete it.
  if (GetTempFileNameW(folder, L"vk", 0, path) == 0) return std::nullopt;
  return FromWideText(path);
}

}  // namespace velkarn::platform
