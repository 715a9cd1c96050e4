/*
 * Writes ZIP archives for tests through minizip, opening the output with minizip's wide-path Win32
 * file functions after converting the narrow path to wide text. Entries are added in the order
 * given. An entry with a declared checksum or size is stored uncompressed as raw data and closed
 * with those declared values. Every other entry is deflated and closed normally. A minizip call
 * that does not return ZIP_OK fails the current test.
 */
#include "deploy/zip_fixture.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include "platform/wide_text.h"

// minizip's Win32 file functions with wide paths; their header includes <windows.h>.
extern "C" void fill_win32_filefunc64W(zlib_filefunc64_def* functions);

namespace velkarn::testing {
namespace {

// Version-made-by field: the high byte 3 marks a Unix host, so readers honour the mode in the
// external attributes, and the low byte 20 is spec version 2.0.
constexpr uLong kMadeOnUnix = (3u << 8) | 20u;
constexpr uLong kMadeOnWindows = 20u;

void AddEntry(zipFile zip, const FixtureEntry& entry) {
  zip_fileinfo info{};
  // The Unix mode occupies the upper 16 bits of the external attributes, so 0120777 is stored as
  // 0120777 << 16, and a mode of 0 leaves them all zero.
  info.external_fa = entry.unixMode << 16;
  // An optional counts as set even when it holds zero, so a declared checksum of 0 still selects
  // raw storage.
  const bool raw = entry.declaredCrc || entry.declaredSize;
  const int method = raw ? 0 : Z_DEFLATED;
  // Method 0 with the raw flag stores the written bytes exactly as given. 0x800 is general-purpose
  // bit 11, which marks the name as UTF-8. The last argument asks for zip64 records. A failed
  // ASSERT here returns from AddEntry only, and the caller's loop goes on.
  ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                    nullptr, method, Z_DEFAULT_COMPRESSION, raw ? 1 : 0,
                                    -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    entry.unixMode ? kMadeOnUnix : kMadeOnWindows,
                                    entry.utf8Name ? 0x800 : 0, 1),
            ZIP_OK)
      << entry.name;
  ASSERT_EQ(zipWriteInFileInZip(zip, entry.content.data(), static_cast<unsigned>(entry.content.size())),
            ZIP_OK);
  if (!raw) {
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    return;
  }
  // The true checksum is computed only for raw entries, and it is used when just the size is
  // overridden.
  const uLong trueCrc = crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()),
                              static_cast<uInt>(entry.content.size()));
  // value_or supplies the true size or checksum for whichever of the two the entry does not
  // override, so only the chosen field is wrong in the archive.
  ASSERT_EQ(zipCloseFileInZipRaw64(zip, entry.declaredSize.value_or(entry.content.size()),
                                   entry.declaredCrc.value_or(trueCrc)),
            ZIP_OK);
}

}  // namespace

void WriteFixtureZip(const std::string& path, const std::vector<FixtureEntry>& entries) {
  zlib_filefunc64_def functions;
  // The wide function table is needed because the path passed to zipOpen2_64 below is a wide
  // string, which minizip receives as an opaque pointer.
  fill_win32_filefunc64W(&functions);
  const std::wstring wide = platform::ToWideText(path);
  // APPEND_STATUS_CREATE starts a new archive at the path rather than appending to an existing
  // one.
  zipFile zip = zipOpen2_64(wide.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
  ASSERT_NE(zip, nullptr) << path;
  for (const FixtureEntry& entry : entries) AddEntry(zip, entry);
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

}  // namespace velkarn::testing
