/*
 * Tests build the archiver command line and check the patch version table. BuildRarCommand takes
 * the program path and RarArchiveArgs (source folder, archive, then an optional password, comment
 * file and level) and returns either a command, with its program and arguments kept apart, or an
 * error text with both left empty. The tests check the order the pieces are joined in, how levels
 * are kept to one through five, and that an empty program or a piece that could split or end a
 * quote is refused. The version tests pin the order of PatchVersions, lookup by name, and the
 * output path and completion text built from a server root.
 */
#include "clienttools/patch_rar_command.h"

#include <gtest/gtest.h>

#include "clienttools/patch_versions.h"

namespace velkarn {
namespace {

// The path holds a blank, so the expected command lines show it inside quotes.
constexpr char kRar[] = "C:\\Program Files\\WinRAR\\Rar.exe";

TEST(RarCommandTest, EachFormJoinsItsPiecesInOrder) {
  struct Case {
    const char* what;
    std::string password;
    std::string commentFile;
    std::string expected;
  };
  // Every case shares the same order: switches, then -z with the quoted comment file when there is
  // one, the quoted archive, the quoted source, and last -p joined to the password without quotes
  // or a blank.
  const Case cases[] = {
      {"neither", "", "",
       "\"C:\\Program Files\\WinRAR\\Rar.exe\" a -m3 -ep1 -scul -r0 -iext -o+ \"D:\\VARazore\\WEB\\898patch.zip\" "
       "\"D:\\VARazore\\Tool\\补丁\""},
      {"password only", "s3cret", "",
       "\"C:\\Program Files\\WinRAR\\Rar.exe\" a -m3 -ep1 -scul -r0 -iext -o+ \"D:\\VARazore\\WEB\\898patch.zip\" "
       "\"D:\\VARazore\\Tool\\补丁\" -ps3cret"},
      {"comment file only", "", "D:\\说明 文件.txt",
       "\"C:\\Program Files\\WinRAR\\Rar.exe\" a -m3 -ep1 -scul -r0 -iext -o+ -z\"D:\\说明 文件.txt\" "
       "\"D:\\VARazore\\WEB\\898patch.zip\" \"D:\\VARazore\\Tool\\补丁\""},
      {"password and comment file", "s3cret", "D:\\说明 文件.txt",
       "\"C:\\Program Files\\WinRAR\\Rar.exe\" a -m3 -ep1 -scul -r0 -iext -o+ -z\"D:\\说明 文件.txt\" "
       "\"D:\\VARazore\\WEB\\898patch.zip\" \"D:\\VARazore\\Tool\\补丁\" -ps3cret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RarArchiveArgs args{"D:\\VARazore\\Tool\\补丁", "D:\\VARazore\\WEB\\898patch.zip", c.password,
                              c.commentFile};
    const RarCommandBuild built = BuildRarCommand(kRar, args);
    EXPECT_EQ(built.error, "");
    EXPECT_EQ(built.command.program, kRar);
    EXPECT_EQ(built.command.CommandLine(), c.expected);
  }
}

TEST(RarCommandTest, LevelsOutsideOneToFivePackAtThree) {
  // Each pair is the given level and the -m level used. Only 1 to 5 pass through, so 0, -1, 6 and
  // 9 all come out as 3.
  const std::pair<int, int> cases[] = {{0, 3}, {9, 3}, {5, 5}, {1, 1}, {-1, 3}, {6, 3}, {3, 3}};
  for (const auto& [given, used] : cases) {
    SCOPED_TRACE(given);
    EXPECT_EQ(RarLevel(given), used);
    RarArchiveArgs args{"S", "A.zip"};
    args.level = given;
    // Only the arguments are compared here, so the program path is not part of the expected text.
    EXPECT_EQ(BuildRarCommand("rar.exe", args).command.arguments,
              "a -m" + std::to_string(used) + " -ep1 -scul -r0 -iext -o+ \"A.zip\" \"S\"");
  }
}

TEST(RarCommandTest, AnEmptyProgramPathRunsNothing) {
  // With no program the error names the missing archiver path. Both command fields stay empty, so
  // nothing could be started.
  const RarCommandBuild built = BuildRarCommand("", {"D:\\src", "D:\\a.zip"});
  EXPECT_EQ(built.error, "rar路径不存在，请确认是否初始化成功");
  EXPECT_EQ(built.command.program, "");
  EXPECT_EQ(built.command.arguments, "");
}

TEST(RarCommandTest, PiecesThatWouldChangeTheCommandLineAreRefused) {
  struct Case {
    const char* what;
    RarArchiveArgs args;
  };
  // Source, archive and comment file sit inside quotes, so a quote in them would close the quote
  // early; the first case would then add its own switches. The password is not quoted, so a blank
  // would split it into two arguments. Every such case gives kRarUnsafeArgumentText and no
  // arguments.
  const Case cases[] = {
      {"quote in the source", {"D:\\src\" -df \"x", "D:\\a.zip"}},
      {"quote in the archive", {"D:\\src", "D:\\a\".zip"}},
      {"quote in the comment file", {"D:\\src", "D:\\a.zip", "", "c\".txt"}},
      {"blank in the password", {"D:\\src", "D:\\a.zip", "two words"}},
      {"quote in the password", {"D:\\src", "D:\\a.zip", "pa\"ss"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RarCommandBuild built = BuildRarCommand(kRar, c.args);
    EXPECT_EQ(built.error, kRarUnsafeArgumentText);
    EXPECT_EQ(built.command.arguments, "");
  }
}

// Row i must match PatchVersions()[i], so this fixes the radio order as well as each version's
// fields. Only the 898 row packs with Rar; the other two use Zip.
TEST(PatchVersionsTest, RadioOrderEntriesAndFiles) {
  struct Row {
    const char* name;
    const char* radio;
    int entry;
    const char* localZip;
    PatchPacker packer;
  };
  const Row expected[] = {{"898", "单选框898", 2, "C:\\898dll.zip", PatchPacker::Rar},
                          {"345", "单选框178", 3, "C:\\345dll.zip", PatchPacker::Zip},
                          {"164X", "单选框1640", 10, "C:\\164Xdll.zip", PatchPacker::Zip}};
  ASSERT_EQ(PatchVersions().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const PatchVersion& version = PatchVersions()[i];
    SCOPED_TRACE(version.name);
    EXPECT_EQ(version.name, expected[i].name);
    EXPECT_EQ(version.radioName, expected[i].radio);
    EXPECT_EQ(version.manifestEntry, expected[i].entry);
    EXPECT_EQ(version.localZip, expected[i].localZip);
    EXPECT_EQ(version.packer, expected[i].packer);
    // Looking each version up by its own name must give back the same entry.
    EXPECT_EQ(FindPatchVersion(version.name)->radioName, version.radioName);
  }
  // Lookup is by the version name only, so the radio suffix "1640" and an empty name both find
  // nothing.
  EXPECT_FALSE(FindPatchVersion("1640"));
  EXPECT_FALSE(FindPatchVersion(""));
}

TEST(PatchVersionsTest, CompletionTextNamesThePatch) {
  // The output is the server root, then WEB, then the version name followed by patch.zip.
  EXPECT_EQ(PatchOutputPath("E:\\魔域", *FindPatchVersion("164X")), "E:\\魔域\\WEB\\164Xpatch.zip");
  // The completion text has no line break at its end, so the test adds one before comparing.
  EXPECT_EQ(PatchCompletionText("E:\\魔域", *FindPatchVersion("345")) + "\r\n",
            "补丁所在位置：E:\\魔域\\WEB\\345patch.zip\r\n补丁名称：【345patch.zip】\r\n补丁重铸全部完成......\r\n"
            "--------------------------------------------\r\n\r\nBy Quillon\r\n");
}

}  // namespace
}  // namespace velkarn
