/*
 * FileWriter streams bytes into a fresh temporary file and puts them under the target name only
 * when Commit succeeds. Create makes the temporary with CREATE_NEW and no sharing. Write appends
 * to it in chunks, and Commit closes it, flushing first when durable, then moves it over the
 * target with retries. Abandon, also run by the destructor, closes and deletes it. After Commit,
 * successful or not, or after Abandon, handle_ is null, so Write and Commit fail with
 * ERROR_INVALID_HANDLE and the destructor does nothing.
 */
#include "platform/file_writer.h"

#include <algorithm>

#include "platform/wide_text.h"
#include "platform/win32/win32_headers.h"
#include "platform/win32/writer_temporaries.h"

namespace velkarn::platform {
namespace {

bool IsSharingFailure(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

}  // namespace

std::unique_ptr<FileWriter> FileWriter::Create(const std::string& path, Durability durability) {
  if (path.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  std::string temporary = FromWideText(win32::NewTemporaryNameBeside(ToWideText(path), L".part"));
  HANDLE file = CreateFileW(ToWideText(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  // The last error from CreateFileW tells why no writer was made.
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<FileWriter>(new FileWriter(file, path, std::move(temporary), durability));
}

FileWriter::FileWriter(void* handle, std::string target, std::string temporary,
                       Durability durability)
    : handle_(handle),
      durability_(durability),
      target_(std::move(target)),
      temporary_(std::move(temporary)) {}

FileWriter::~FileWriter() { Abandon(); }

bool FileWriter::Write(std::string_view bytes) {
  if (!handle_) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  while (!bytes.empty()) {
    // Chunks of at most 1 GiB suit WriteFile's DWORD count; remove_prefix moves past what each
    // call wrote.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD done = 0;
    if (!WriteFile(handle_, bytes.data(), chunk, &done, nullptr)) return false;
    if (done == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes.remove_prefix(done);
  }
  return true;
}

bool FileWriter::Commit() {
  if (!handle_) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // A durable writer's content must reach the disk before the move does, or a power cut
  // could leave the target's name with unwritten blocks.
  const bool durable = durability_ == Durability::Flushed;
  // A writer that is not durable counts as flushed and skips FlushFileBuffers.
  const bool flushed = !durable || FlushFileBuffers(handle_) != 0;
  // Captured before CloseHandle can change it; used only when the flush failed.
  const DWORD flushError = GetLastError();
  // The file was opened without sharing, so this handle must be closed before the move can touch
  // it.
  CloseHandle(handle_);
  handle_ = nullptr;
  const std::wstring temporary = ToWideText(temporary_);
  const std::wstring target = ToWideText(target_);
  // Windows refuses to replace a read-only file; Wine would not, so ask first.
  const DWORD targetBits = GetFileAttributesW(target.c_str());
  if (targetBits != INVALID_FILE_ATTRIBUTES && (targetBits & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
  } else if (flushed) {
    constexpr int kAttempts = 20;
    constexpr DWORD kRetryPauseMs = 50;
    for (int attempt = 1;; ++attempt) {
      if (MoveFileExW(temporary.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0)))
        return true;
      if (attempt == kAttempts || !IsSharingFailure(GetLastError())) break;
      Sleep(kRetryPauseMs);
    }
  } else {
    SetLastError(flushError);
  }
  // Every failure path ends here: the temporary is deleted and the cause is kept as the last
  // error.
  const DWORD cause = GetLastError();
  DeleteFileW(temporary.c_str());
  SetLastError(cause);
  return false;
}

// Keeps the last error, so a destructor running during error handling does not change it.
void FileWriter::Abandon() {
  if (!handle_) return;
  const DWORD cause = GetLastError();
  CloseHandle(handle_);
  handle_ = nullptr;
  DeleteFileW(ToWideText(temporary_).c_str());
  SetLastError(cause);
}

}  // namespace velkarn::platform
