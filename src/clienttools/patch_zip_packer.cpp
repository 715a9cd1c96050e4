#include "clienttools/patch_zip_packer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "clienttools/patch_archive_writer.h"
#include "clienttools/patch_deflate_pipeline.h"
#include "clienttools/patch_pack_piece.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/writer_temporaries.h"

// minizip's Win32 file functions with wide (UTF-16) paths. Declared here because their
// header includes <windows.h>, which only platform/win32 may include.
extern "C" void fill_win32_filefunc64W(zlib_filefunc64_def* functions);

namespace velkarn {
namespace {

// Every folder and file below `folder`, each folder before its content, in byte order of
// the names within a folder. Links and writers' temporary files are left out. False when a folder can't be listed.
bool CollectItems(const std::string& folder, const std::string& prefix, std::vector<PackItem>& items,
                  std::string& unreadable) {
  auto entries = platform::ListMatchingEntries(folder + "\\*");
  if (!entries) {
    // An empty folder lists no entry at all on some systems; it still exists.
    if (platform::QueryPathAttributes(folder)) return true;
    unreadable = folder;
    return false;
  }
  std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const platform::DirectoryEntry& entry : *entries) {
    if (entry.name == "." || entry.name == ".." || entry.attributes.link) continue;
    // What a killed writer left half written is no file of the patch.
    if (!entry.attributes.directory && platform::IsWriterTemporaryName(entry.name)) continue;
    const std::string relative = prefix + entry.name;
    const std::string path = folder + "\\" + entry.name;
    items.push_back({relative, path, entry.attributes.directory});
    if (entry.attributes.directory && !CollectItems(path, relative + "/", items, unreadable)) return false;
  }
  return true;
}

OperationResult PackItems(const std::vector<PackItem>& items, const zlib_filefunc64_def& functions,
                          ArchiveWriter& writer, OperationHost& host) {
  DeflatePipeline pipeline(items, functions);
  std::size_t packed = 0;
  int shown = -1;
  while (std::optional<PieceBatch> batch = pipeline.Take()) {
    for (const PackPiece& piece : batch->pieces) {
      const PackItem& item = items[piece.item];
      OperationResult added = piece.result;
      if (added.IsDone()) added = item.directory ? writer.AddFolder(item.relative) : writer.AddPiece(item.relative, piece);
      if (!added.IsDone()) return added;
      if (!piece.last) continue;
      const int percent = static_cast<int>(++packed * 100 / items.size());
      if (percent != shown) host.SetProgress(shown = percent, 100);
    }
  }
  return writer.Finish();
}

}  // namespace

OperationResult PackFolderToZip(const std::string& folder, const std::string& archive, OperationHost& host) {
  std::vector<PackItem> items;
  std::string unreadable;
  if (!CollectItems(folder, "", items, unreadable)) return FileFailure("无法读取文件夹", unreadable);
  host.SetProgress(0, 100);
  zlib_filefunc64_def functions;
  fill_win32_filefunc64W(&functions);
  OperationResult result;
  {
    ArchiveWriter writer(archive);
    if (!writer.IsOpen()) return FileFailure("无法写入补丁文件", archive);
    result = PackItems(items, functions, writer, host);
  }
  if (!result.IsDone()) platform::DeleteOneFile(archive);
  return result;
}

}  // namespace velkarn
