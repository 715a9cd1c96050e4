#pragma once
// A file written piece by piece and put in place in one move, for content too large to hold
// in memory: the bytes go to a temporary file in the target's folder; Commit flushes it to
// the disk (unless told otherwise) and moves it over the target (replacing an existing
// file), Abandon or the destructor deletes it. Until Commit succeeds the target is
// untouched, so a failure half way leaves neither a half-written file nor the temporary
// one. Paths are GBK. No function throws; on failure LastSystemError()
// (platform/system_error.h) tells why.

#include <memory>
#include <string>
#include <string_view>

namespace velkarn::platform {

// What Commit promises should the power fail soon after it.
enum class Durability {
  // The bytes reach the disk before the move: the target's name holds the old content or
  // the new, whole.
  Flushed,
  // The move may reach the disk before the bytes: the name can then hold unwritten
  // (zeroed) blocks. Much faster for many small files; only for files that can be made
  // again from their source.
  Unflushed,
};

class FileWriter {
 public:
  // Creates the temporary file beside `path`, whose folder must exist; nullptr on failure.
  static std::unique_ptr<FileWriter> Create(const std::string& path,
                                            Durability durability = Durability::Flushed);

  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool Write(std::string_view bytes);
  // Flushes the bytes written so far (when Flushed) and moves them over the target
  // (retrying briefly while another program holds it). The writer is closed afterwards,
  // whatever the outcome; on failure the temporary file is deleted and the target left as
  // it was.
  bool Commit();
  // Deletes the temporary file; the target is left as it was.
  void Abandon();

 private:
  FileWriter(void* handle, std::string target, std::string temporary, Durability durability);

  void* handle_;  // the open temporary file; null once committed or abandoned
  Durability durability_;
  std::string target_;
  std::string temporary_;
};

}  // namespace velkarn::platform
