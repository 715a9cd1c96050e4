/*
 * Extracts fixture archives into scratch folders with ExtractZipArchive and checks the files
 * written, the refused entries, the messages and log lines sent to the RecordingHost, and the
 * result. Damage to a single entry, a cut-off archive, or an entry count or total size over the
 * limits fails the extraction. Refused names still let the other entries be written, but the
 * result is a failure.
 */
#include "packages/zip_extraction.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "deploy/zip_fixture.h"
#include "platform/file_system.h"
#include "support/recording_host.h"
#include "support/scratch_directory.h"

namespace velkarn {
namespace {

using testing::FixtureEntry;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::RecordingHost;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;
using testing::WriteFixtureZip;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Names in a folder, sorted, without "." and "..".
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : platform::ListMatchingEntries(folder + "\\*").value_or(
           std::vector<platform::DirectoryEntry>{})) {
    if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Reads N from each "progress N/100" log line. std::stoi stops at the slash.
std::vector<int> ProgressValues(const RecordingHost& host) {
  std::vector<int> values;
  for (const std::string& line : host.log) {
    if (line.rfind("progress ", 0) == 0) values.push_back(std::stoi(line.substr(9)));
  }
  return values;
}

TEST(ZipExtraction, ChineseNamesInUtf8AndGbkLandAsGbkNames) {
  ScratchDirectory scratch("zip-chinese");
  // The third field sets the UTF-8 name flag. The names land converted to GBK, and the empty
  // folder entry still makes a folder.
  WriteFixtureZip(scratch / "a.zip",
                  {{Utf8(u8"魔域/说明.txt"), "甲", true},
                   {"模板/乗.txt", "乙"},  // GBK; 乗 is 81 5C
                   {"空目录/", ""}});
  RecordingHost host;
  const ZipExtraction extraction =
      ExtractZipArchive(scratch / "a.zip", scratch / "out", host);

  EXPECT_TRUE(extraction.result.IsDone()) << DescribeResult(extraction.result);
  EXPECT_TRUE(extraction.refused.empty());
  EXPECT_EQ(ReadFixtureFile(scratch / "out\\魔域\\说明.txt"), "甲");
  EXPECT_EQ(ReadFixtureFile(scratch / "out\\模板\\乗.txt"), "乙");
  EXPECT_EQ(NamesIn(scratch / "out"), (std::vector<std::string>{"空目录", "模板", "魔域"}));
  EXPECT_EQ(NamesIn(scratch / "out\\模板"), (std::vector<std::string>{"乗.txt"}));
  EXPECT_TRUE(host.notices.empty());
}

TEST(ZipExtraction, RefusedEntriesAreNotWrittenAndTheOthersAre) {
  ScratchDirectory scratch("zip-slip");
  WriteFixtureZip(scratch / "a.zip",
                  {{"../outside.txt", "x"},
                   {"..\\outside.txt", "x"},
                   {"sub/../../outside.txt", "x"},
                   {"/outside.txt", "x"},
                   {"\\\\server\\share\\outside.txt", "x"},
                   {"D:\\outside.txt", "x"},
                   {"aux.txt", "x"},
                   {"Tool/CON", "x"},
                   {"trailing.", "x"},
                   {"link", "../outside.txt", false, 0120777},
                   {"Good.txt", "first"},
                   {"good.TXT", "second"},
                   {"Tool/ok.txt", "ok"}});
  RecordingHost host;
  const ZipExtraction extraction =
      ExtractZipArchive(scratch / "a.zip", scratch / "out", host);

  // Refusals are listed in archive order, and good.TXT is refused because Good.txt came before it.
  // The link is refused by its mode alone, and its text pointing outside the target is never
  // followed.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"../outside.txt", "条目名称含有“..”，会落在目标目录之外"},
      {"..\\outside.txt", "条目名称含有“..”，会落在目标目录之外"},
      {"sub/../../outside.txt", "条目名称含有“..”，会落在目标目录之外"},
      {"/outside.txt", "条目名称是绝对路径"},
      {"\\\\server\\share\\outside.txt", "条目名称是绝对路径"},
      {"D:\\outside.txt", "条目名称含有盘符或冒号"},
      {"aux.txt", "条目名称含有设备名“aux.txt”"},
      {"Tool/CON", "条目名称含有设备名“CON”"},
      {"trailing.", "条目名称中有以点或空格结尾的部分"},
      {"link", "条目是符号链接"},
      {"good.TXT", "与前面的条目“Good.txt”重名（不区分大小写）"},
  };
  ASSERT_EQ(extraction.refused.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(extraction.refused[i].name, expected[i].first);
    EXPECT_EQ(extraction.refused[i].reason, expected[i].second);
  }
  EXPECT_EQ(extraction.result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(extraction.result.reason, "有11个条目被拒绝");
  // One notice sums up all 11 refusals. Each refused name also gets its own log line, as the check
  // for the link shows.
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].text, "有11个条目被拒绝\r\n" + (scratch / "a.zip"));
  EXPECT_NE(std::find(host.log.begin(), host.log.end(),
                      "line 拒绝解压“link”：条目是符号链接"),
            host.log.end());

  // Nothing was written beside out, on the drive root or in the tests' folder.
  EXPECT_EQ(NamesIn(scratch.Path()), (std::vector<std::string>{"a.zip", "out"}));
  EXPECT_FALSE(PathExists("D:\\outside.txt"));
  EXPECT_FALSE(PathExists("D:\\velkarn-tests\\outside.txt"));
  EXPECT_EQ(NamesIn(scratch / "out"), (std::vector<std::string>{"Good.txt", "Tool"}));
  EXPECT_EQ(ReadFixtureFile(scratch / "out\\Good.txt"), "first");
  EXPECT_EQ(NamesIn(scratch / "out\\Tool"), (std::vector<std::string>{"ok.txt"}));
}

TEST(ZipExtraction, ExistingFilesAreReplacedInATargetNamedWithItsSeparator) {
  ScratchDirectory scratch("zip-replace");
  testing::MakeFixtureDirectory(scratch / "out");
  WriteFixtureFile(scratch / "out\\config.ini", "old content that is longer");
  WriteFixtureZip(scratch / "a.zip", {{"config.ini", "new"}});
  RecordingHost host;
  // The target is given with a trailing separator. The longer old file is fully replaced by "new",
  // and nothing else is left in out.
  EXPECT_TRUE(ExtractZipArchive(scratch / "a.zip", scratch / "out\\", host).result.IsDone());
  EXPECT_EQ(ReadFixtureFile(scratch / "out\\config.ini"), "new");
  EXPECT_EQ(NamesIn(scratch / "out"), (std::vector<std::string>{"config.ini"}));
}

// A damaged entry stops the extraction: no file of that name appears, an existing one
// keeps its bytes, and no temporary file is left behind.
TEST(ZipExtraction, ADamagedEntryLeavesNoFileAndNoTemporaryFile) {
  const std::string payload(200000, 'A');
  struct Case {
    const char* what;
    std::vector<FixtureEntry> entries;
    bool flipStoredByte;
  };
  // The fifth field declares the checksum and the sixth the size, as the case names show. Each
  // case gets its own scratch folder.
  const std::vector<Case> cases = {
      {"checksum declared wrong", {{"data.bin", payload, false, 0, 0x12345678u}}, false},
      {"stored bytes changed", {{"data.bin", payload, false, 0, std::nullopt, payload.size()}}, true},
      {"shorter than declared", {{"data.bin", "short", false, 0, std::nullopt, 1000}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch("zip-damaged");
    WriteFixtureZip(scratch / "a.zip", c.entries);
    // Changes the byte 1000 places after the payload's start in the stored data, so it no longer
    // matches its checksum.
    if (c.flipStoredByte) {
      std::string bytes = ReadFixtureFile(scratch / "a.zip");
      const std::size_t at = bytes.find(payload.substr(0, 64)) + 1000;
      ASSERT_LT(at, bytes.size());
      bytes[at] = 'B';
      WriteFixtureFile(scratch / "a.zip", bytes);
    }
    testing::MakeFixtureDirectory(scratch / "out");
    testing::MakeFixtureDirectory(scratch / "out\\kept");
    WriteFixtureFile(scratch / "out\\kept\\data.bin", "old");
    // The same damage under kept/data.bin, so a second extraction meets a file that already
    // exists.
    std::vector<FixtureEntry> entries = c.entries;
    entries[0].name = "kept/data.bin";
    WriteFixtureZip(scratch / "b.zip", entries);
    if (c.flipStoredByte) {
      std::string bytes = ReadFixtureFile(scratch / "b.zip");
      bytes[bytes.find(payload.substr(0, 64)) + 1000] = 'B';
      WriteFixtureFile(scratch / "b.zip", bytes);
    }

    RecordingHost host;
    const ZipExtraction fresh = ExtractZipArchive(scratch / "a.zip", scratch / "out", host);
    EXPECT_EQ(fresh.result.outcome, OperationOutcome::Failed);
    EXPECT_EQ(fresh.result.reason, "压缩包已损坏，无法解压“data.bin”");
    const ZipExtraction over = ExtractZipArchive(scratch / "b.zip", scratch / "out", host);
    EXPECT_EQ(over.result.reason, "压缩包已损坏，无法解压“kept/data.bin”");

    // After both failed extractions out holds only kept\data.bin with its old bytes. No new
    // data.bin and no temporary file were left.
    EXPECT_EQ(NamesIn(scratch / "out"), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(NamesIn(scratch / "out\\kept"), (std::vector<std::string>{"data.bin"}));
    EXPECT_EQ(ReadFixtureFile(scratch / "out\\kept\\data.bin"), "old");
  }
}

TEST(ZipExtraction, ATruncatedArchiveIsNotExtracted) {
  ScratchDirectory scratch("zip-truncated");
  WriteFixtureZip(scratch / "a.zip", {{"a.txt", std::string(5000, 'a')}, {"b.txt", "b"}});
  const std::string bytes = ReadFixtureFile(scratch / "a.zip");
  // Cutting 30 bytes off the end removes the record that closes the archive. The archive is
  // refused before out is even created.
  WriteFixtureFile(scratch / "a.zip", bytes.substr(0, bytes.size() - 30));
  RecordingHost host;
  const ZipExtraction extraction = ExtractZipArchive(scratch / "a.zip", scratch / "out", host);
  EXPECT_EQ(extraction.result.reason, "压缩包已损坏或不是ZIP文件");
  EXPECT_FALSE(PathExists(scratch / "out"));
}

TEST(ZipExtraction, AMissingArchiveIsNamedWithTheSystemsReason) {
  ScratchDirectory scratch("zip-missing");
  RecordingHost host;
  const ZipExtraction extraction = ExtractZipArchive(scratch / "none.zip", scratch / "out", host);
  EXPECT_EQ(extraction.result.reason, "无法打开压缩包");
  EXPECT_EQ(extraction.result.path, scratch / "none.zip");
  EXPECT_NE(extraction.result.systemError, "");
}

TEST(ZipExtraction, ProgressRisesToOneHundredPercent) {
  ScratchDirectory scratch("zip-progress");
  std::string noise(600000, '\0');
  std::uint32_t state = 1;
  // Pseudo-random bytes from a linear congruential step, taking the top 8 bits of each state. They
  // make large entries that give several progress steps.
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  WriteFixtureZip(scratch / "a.zip", {{"a.bin", noise}, {"b.bin", noise}, {"c.txt", "c"}});
  RecordingHost host;
  EXPECT_TRUE(ExtractZipArchive(scratch / "a.zip", scratch / "out", host).result.IsDone());
  EXPECT_EQ(ReadFixtureFile(scratch / "out\\b.bin"), noise);
  const std::vector<int> values = ProgressValues(host);
  ASSERT_GE(values.size(), 5u);
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values.back(), 100);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  // Progress starts at 0, never falls, and reports 100 exactly once, at the end.
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "progress 100/100"), 1);
}

TEST(ZipExtraction, ArchivesBeyondTheLimitsAreNotExtracted) {
  ScratchDirectory scratch("zip-bomb");
  WriteFixtureZip(scratch / "many.zip", {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
  WriteFixtureZip(scratch / "huge.zip",
                  {{"small.txt", "s"},
                   {"huge.bin", "tiny", false, 0, std::nullopt, std::uint64_t{9} << 30}});
  RecordingHost host;

  const ZipExtraction many = ExtractZipArchive(scratch / "many.zip", scratch / "out", host,
                                               {.maxEntries = 3});
  EXPECT_EQ(many.result.reason, "压缩包有4个条目，超过上限3个，未解压");
  const ZipExtraction huge = ExtractZipArchive(scratch / "huge.zip", scratch / "out", host);
  EXPECT_EQ(huge.result.reason, "压缩包解压后超过上限8589934592字节，未解压");
  EXPECT_FALSE(PathExists(scratch / "out"));
  // Each refused archive sends one notice, so the second is huge.zip's, with its reason and path.
  ASSERT_EQ(host.notices.size(), 2u);
  EXPECT_EQ(host.notices[1].text, "压缩包解压后超过上限8589934592字节，未解压\r\n" + (scratch / "huge.zip"));

  // Four one-byte entries make 4 bytes in total. With maxTotalBytes = 4 the archive is accepted,
  // so a total equal to the limit passes.
  const ZipExtraction within = ExtractZipArchive(scratch / "many.zip", scratch / "out", host,
                                                 {.maxEntries = 4, .maxTotalBytes = 4});
  EXPECT_TRUE(within.result.IsDone());
  EXPECT_EQ(NamesIn(scratch / "out"), (std::vector<std::string>{"1", "2", "3", "4"}));
}

}  // namespace
}  // namespace velkarn
