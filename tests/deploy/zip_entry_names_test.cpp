/*
 * Checks ZipEntryNameChecker, which turns an archive entry's name, flags and attributes into a
 * relative Windows path or a refusal reason. Names without the UTF-8 flag must be valid GBK.
 * Flagged names go through the test transcoder's UTF-8-to-GBK conversion. The checker remembers
 * accepted paths, so later names are also checked for collisions with earlier ones.
 */
#include "packages/zip_entry_names.h"

#include <gtest/gtest.h>

#include <vector>

#include "clienttools/gbk_test_transcoder.h"

namespace velkarn {
namespace {

// Literals are GBK in this build; u8 literals give the UTF-8 bytes an archive stores.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A fresh checker for each case, so that names remembered from earlier cases cannot cause
// collisions.
ZipEntryNameChecker NewChecker() {
  return ZipEntryNameChecker(testing::GbkTestTranscoder().utf8ToGbk);
}

// Unix-made archives keep the file mode in the upper 16 bits of the external attributes. 0120777
// is a symbolic link's mode and 0100644 a regular file's.
constexpr std::uint32_t kUnixLink = 0120777u << 16;
constexpr std::uint32_t kUnixFile = 0100644u << 16;

// path and directory are checked only for accepted names, and refusal is empty exactly when the
// name is accepted.
struct Case {
  std::string name;
  std::uint16_t flags;
  std::uint32_t attributes;
  std::string path;  // accepted: the relative path
  bool directory;
  std::string refusal;
};

TEST(ZipEntryNames, EachNameIsAcceptedAsItsPathOrRefusedWithItsReason) {
  const std::vector<Case> cases = {
      {"readme.txt", 0, 0, "readme.txt", false, ""},
      {"GameServer/Gameserver/config.ini", 0, kUnixFile, "GameServer\\Gameserver\\config.ini", false, ""},
      {"Tool\\模板\\", 0, 0, "Tool\\模板", true, ""},
      {"模板/乗.txt", 0, 0, "模板\\乗.txt", false, ""},  // 乗 is 81 5C: no separator inside
      {Utf8(u8"魔域/说明.txt"), kZipUtf8NameFlag, 0, "魔域\\说明.txt", false, ""},
      {"a..b/.hidden", 0, 0, "a..b\\.hidden", false, ""},
      {"console.log", 0, 0, "console.log", false, ""},
      {"COM10.txt", 0, 0, "COM10.txt", false, ""},
      {"", 0, 0, "", false, "条目名称为空"},
      {"../evil.exe", 0, 0, "", false, "条目名称含有“..”，会落在目标目录之外"},
      {"a/../../evil.exe", 0, 0, "", false, "条目名称含有“..”，会落在目标目录之外"},
      {"a\\..\\evil.exe", 0, 0, "", false, "条目名称含有“..”，会落在目标目录之外"},
      {"a/..", 0, 0, "", false, "条目名称含有“..”，会落在目标目录之外"},
      {"/etc/passwd", 0, 0, "", false, "条目名称是绝对路径"},
      {"\\Windows\\evil.dll", 0, 0, "", false, "条目名称是绝对路径"},
      {"\\\\server\\share\\x", 0, 0, "", false, "条目名称是绝对路径"},
      {"//server/share/x", 0, 0, "", false, "条目名称是绝对路径"},
      {"C:evil.exe", 0, 0, "", false, "条目名称含有盘符或冒号"},
      {"C:\\Windows\\evil.dll", 0, 0, "", false, "条目名称含有盘符或冒号"},
      {"a.txt:stream", 0, 0, "", false, "条目名称含有盘符或冒号"},
      {"CON", 0, 0, "", false, "条目名称含有设备名“CON”"},
      {"aux.txt", 0, 0, "", false, "条目名称含有设备名“aux.txt”"},
      {"dir/Com1", 0, 0, "", false, "条目名称含有设备名“Com1”"},
      {"LPT1.tar.gz", 0, 0, "", false, "条目名称含有设备名“LPT1.tar.gz”"},
      {"nul/x.txt", 0, 0, "", false, "条目名称含有设备名“nul”"},
      {"con .txt", 0, 0, "", false, "条目名称含有设备名“con .txt”"},
      {"CONOUT$", 0, 0, "", false, "条目名称含有设备名“CONOUT$”"},
      {"readme.", 0, 0, "", false, "条目名称中有以点或空格结尾的部分"},
      {"dir ./x", 0, 0, "", false, "条目名称中有以点或空格结尾的部分"},
      {"./x", 0, 0, "", false, "条目名称中有以点或空格结尾的部分"},
      {"name ", 0, 0, "", false, "条目名称中有以点或空格结尾的部分"},
      {"a\tb", 0, 0, "", false, "条目名称含有控制字符"},
      {std::string("a\0b", 3), 0, 0, "", false, "条目名称含有控制字符"},
      {"a\x7F", 0, 0, "", false, "条目名称含有控制字符"},
      {"what?.txt", 0, 0, "", false, "条目名称含有Windows不允许的字符"},
      {"a|b", 0, 0, "", false, "条目名称含有Windows不允许的字符"},
      {"a//b", 0, 0, "", false, "条目名称中有空的部分"},
      {"dir//", 0, 0, "", false, "条目名称中有空的部分"},
      {"link", 0, kUnixLink, "", false, "条目是符号链接"},
      {"a\x81", 0, 0, "", false, "条目名称不是有效的GBK文字"},
      {"a\x80.txt", 0, 0, "", false, "条目名称不是有效的GBK文字"},
      {"\xFF", 0, 0, "", false, "条目名称不是有效的GBK文字"},
      {"\xC4\xA7", kZipUtf8NameFlag, 0, "", false,  // the GBK bytes of 魔, flagged as UTF-8
       "条目名称不是有效的UTF-8文字，或含有GBK没有的字符"},
      {Utf8(u8"😀.txt"), kZipUtf8NameFlag, 0, "", false,
       "条目名称不是有效的UTF-8文字，或含有GBK没有的字符"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZipEntryNameChecker checker = NewChecker();
    const CheckedZipEntry entry = checker.Check({c.name, c.flags, c.attributes});
    EXPECT_EQ(entry.path.refusal, c.refusal);
    EXPECT_EQ(entry.path.relativePath, c.path);
    EXPECT_EQ(entry.path.directory, c.directory);
  }
}

TEST(ZipEntryNames, LaterNamesThatCollideIgnoringAsciiCaseAreRefused) {
  struct Sequence {
    std::vector<std::string> names;
    std::string lastRefusal;  // of the last name; the earlier ones are accepted
  };
  // Only ASCII letters are folded when names are compared. A file name collides with a folder that
  // a path uses, in either order. Repeating one folder, even in other letter cases, is no
  // collision. The refusal quotes the earlier accepted path with backslashes.
  const std::vector<Sequence> sequences = {
      {{"Server.exe", "server.EXE"}, "与前面的条目“Server.exe”重名（不区分大小写）"},
      {{"Dir/a.txt", "dir/A.TXT"}, "与前面的条目“Dir\\a.txt”重名（不区分大小写）"},
      {{"a", "A/b.txt"}, "与前面的条目“a”重名（不区分大小写）"},
      {{"x/y/z.txt", "X/Y"}, "与前面的条目“x\\y”重名（不区分大小写）"},
      {{"x/", "X"}, "与前面的条目“x”重名（不区分大小写）"},
      {{"a.txt", "A.txt/"}, "与前面的条目“a.txt”重名（不区分大小写）"},
      {{"Data/", "data/", "DATA/x.txt"}, ""},    // one folder, named three ways
      {{"魔域.txt", "魔域.TXT"}, "与前面的条目“魔域.txt”重名（不区分大小写）"},
      {{"\xA3\xC1.txt", "\xA3\xE1.txt"}, ""},  // full-width Ａ and ａ are compared as written
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.names.back());
    ZipEntryNameChecker checker = NewChecker();
    for (std::size_t i = 0; i + 1 < s.names.size(); ++i) {
      EXPECT_EQ(checker.Check({s.names[i], 0, 0}).path.refusal, "") << s.names[i];
    }
    EXPECT_EQ(checker.Check({s.names.back(), 0, 0}).path.refusal, s.lastRefusal);
  }
}

// The refused link is not remembered, so the regular file of the same name that follows is
// accepted.
TEST(ZipEntryNames, ARefusedEntryTakesNoName) {
  ZipEntryNameChecker checker = NewChecker();
  EXPECT_EQ(checker.Check({"tool.exe", 0, kUnixLink}).path.refusal, "条目是符号链接");
  EXPECT_EQ(checker.Check({"tool.exe", 0, kUnixFile}).path.refusal, "");
}

// The UTF-8 name is converted to GBK before it is compared or shown. The GBK spelling with other
// case therefore collides, and displayName holds the converted text.
TEST(ZipEntryNames, TheSameNameInUtf8AndGbkCollides) {
  ZipEntryNameChecker checker = NewChecker();
  const CheckedZipEntry first = checker.Check({Utf8(u8"魔域/说明.TXT"), kZipUtf8NameFlag, 0});
  EXPECT_EQ(first.displayName, "魔域/说明.TXT");
  EXPECT_EQ(first.path.refusal, "");
  EXPECT_EQ(checker.Check({"魔域\\说明.txt", 0, 0}).path.refusal,
            "与前面的条目“魔域\\说明.TXT”重名（不区分大小写）");
}

}  // namespace
}  // namespace velkarn
