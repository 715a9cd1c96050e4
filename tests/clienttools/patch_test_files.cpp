/*
 * These helpers read back what the patch tests produce. FilesBelow walks a folder and maps each
 * file's path, relative to that folder and joined with "/", to its bytes. StoredEntries opens a
 * ZIP archive through minizip and lists each entry's stored name bytes and whether it carries the
 * UTF-8 flag, in archive order.
 */
#include "clienttools/patch_test_files.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "support/scratch_directory.h"

// These are minizip's Windows file functions that take wide-character paths. StoredEntries passes
// them to unzOpen2_64, so the path it gives must be wide text.
extern "C" void fill_win32_filefunc64W(zlib_filefunc64_def* functions);

namespace velkarn::testing {
namespace {

// This recurses into subfolders, adding each folder name and "/" to the prefix. A folder that
// cannot be listed adds nothing. The "." and ".." entries are skipped, since following them would
// loop forever.
void CollectFiles(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& files) {
  const auto entries = platform::ListMatchingEntries(folder + "\\*");
  if (!entries) return;
  for (const platform::DirectoryEntry& entry : *entries) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = folder + "\\" + entry.name;
    if (entry.attributes.directory) {
      CollectFiles(path, prefix + entry.name + "/", files);
    } else {
      files[prefix + entry.name] = ReadFixtureFile(path);
    }
  }
}

}  // namespace

std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  CollectFiles(folder, "", files);
  return files;
}

std::vector<StoredEntry> StoredEntries(const std::string& archive) {
  zlib_filefunc64_def functions;
  fill_win32_filefunc64W(&functions);
  const std::wstring wide = platform::ToWideText(archive);
  // The path is turned into wide text first, so archives under non-ASCII folder names can still be
  // opened.
  unzFile zip = unzOpen2_64(wide.c_str(), &functions);
  std::vector<StoredEntry> entries;
  if (!zip) {
    ADD_FAILURE() << "can't open " << archive;
    return entries;
  }
  // The walk stops at the last entry or at the first entry whose header cannot be read. Entries
  // read before that are kept.
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    char name[1024];
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    // The name is taken with the length given in the entry info, not up to a terminator. Bit 0x800
    // of the flags is the ZIP general-purpose bit that marks UTF-8 names.
    entries.push_back({std::string(name, info.size_filename), (info.flag & 0x800) != 0});
  }
  unzClose(zip);
  return entries;
}

}  // namespace velkarn::testing
