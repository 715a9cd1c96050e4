// The patch builder on the scratch drive: the source patch unpacked by the real extract
// job, the DLL packages downloaded from the package service (patch_packages_fixture.py)
// and checked against its signed manifest, the patch packed by the console's packer or
// the RAR stand-in. Pauses are recorded, not waited.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clienttools/patch_builder.h"
#include "clienttools/patch_pack_piece.h"
#include "clienttools/patch_test_files.h"
#include "clienttools/patch_zip_packer.h"
#include "deploy/directory_link.h"
#include "deploy/held_open_file.h"
#include "deploy/package_service_client.h"
#include "packages/zip_extraction.h"
#include "deploy/zip_fixture.h"
#include "operations/forwarding_host.h"
#include "platform/file_writer.h"
#include "platform/processes.h"
#include "support/recording_host.h"
#include "support/scratch_directory.h"
#include "util/file_utils.h"
#include "util/path_text.h"

namespace velkarn {
namespace {

using testing::FilesBelow;
using testing::FixtureEntry;
using testing::MakeFixtureDirectory;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::StoredEntry;
using testing::WriteFixtureFile;

// GBK bytes of the names: 界面 is BD E7 C3 E6, 地图 B5 D8 CD BC.
const std::string kInterfaceIni = "ini/\xBD\xE7\xC3\xE6.ini";
const std::string kSourceMap = "data/\xB5\xD8\xCD\xBC/map1.dmap";

// Bytes that don't compress: a deflated copy is larger than one gathered write.
std::string NoiseBytes(std::size_t count) {
  std::string bytes(count, '\0');
  std::uint32_t state = 2463534242u;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state);
  }
  return bytes;
}

std::string Bytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
  return bytes;
}

// A source patch with an "ini" folder: one file the DLL packages replace, others they
// don't, a file larger than one read, and an empty folder.
std::vector<FixtureEntry> SourcePatchEntries() {
  return {{"ini/"},
          {"ini/version.dat", "source version\r\n"},
          {kInterfaceIni, "[\xBD\xE7\xC3\xE6]\r\nskin=1\r\n"},
          {kSourceMap, Bytes(300 * 1024)},
          {"Readme.txt", "source readme"},
          {"empty/"}};
}

class PatchBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PathExists(root_)) MakeFixtureDirectory(root_);
    MakeFixtureDirectory(root_ + "\\WEB");
    MakeFixtureDirectory(root_ + "\\Tool");
  }

  std::string WriteSourcePatch(const std::vector<FixtureEntry>& entries) {
    const std::string path = scratch_ / "原补丁.zip";
    testing::WriteFixtureZip(path, entries);
    return path;
  }

  PatchBuildInputs Inputs(std::string_view version, const std::string& source,
                          const std::string& manifest = "patch.txt") {
    return {{root_, scratch_ / "MySQL"}, FindPatchVersion(version), source, service_.Url(manifest),
            service_.PublicKey(), rar_};
  }

  // The page's side of a build: the texts that replace the monitor box's are kept, the
  // downloads counted; the step windows' steps run here, with the recorded host, and the
  // transfers' reports are not shown.
  class PageHost final : public ForwardingHost {
   public:
    PageHost(OperationHost& host, PatchBuildTest& test) : ForwardingHost(host), test_(test) {}
    void ReplaceProgressText(std::string_view text) override { test_.monitorTexts_.emplace_back(text); }
    bool RunInStepWindow(std::string_view caption, const Step& step) override {
      if (caption == kDownloadWindowCaption) ++test_.downloads_;
      step(*this);
      return true;
    }
    bool ShowTransfer(const DownloadProgress&) override { return true; }

   private:
    PatchBuildTest& test_;
  };

  OperationResult Build(const PatchBuildInputs& inputs) {
    PageHost host(host_, *this);
    return BuildPatch(inputs, host);
  }

  // The files of the source patch with the DLL package of `version` unpacked over them.
  std::map<std::string, std::string> SourceWithDll(const std::string& source, std::string_view version) {
    const std::string expected = scratch_ / "expected";
    testing::RecordingHost quiet;
    EXPECT_TRUE(ExtractZipArchive(source, expected, quiet).result.IsDone());
    const std::string dll = testing::PackageServiceClient::File("root\\dll-" + std::string(version) + ".zip");
    EXPECT_TRUE(ExtractZipArchive(dll, expected, quiet).result.IsDone());
    return FilesBelow(expected);
  }

  std::map<std::string, std::string> PatchFiles(std::string_view version) {
    const std::string unpacked = scratch_ / "unpacked";
    testing::RecordingHost quiet;
    EXPECT_TRUE(ExtractZipArchive(Output(version), unpacked, quiet).result.IsDone());
    return FilesBelow(unpacked);
  }

  std::string Output(std::string_view version) const {
    return root_ + "\\WEB\\" + std::string(version) + "patch.zip";
  }
  std::string WorkingFolder() const { return root_ + "\\Tool\\补丁"; }
  std::string Completion(std::string_view version) const {
    return "line " + PatchCompletionText(root_, *FindPatchVersion(version));
  }
  bool Logged(const std::string& entry) const {
    return std::find(host_.log.begin(), host_.log.end(), entry) != host_.log.end();
  }
  // Whether `expected` occurs in the log in this order, other entries between them.
  bool LoggedInOrder(const std::vector<std::string>& expected) const {
    auto next = host_.log.begin();
    for (const std::string& entry : expected) {
      next = std::find(next, host_.log.end(), entry);
      if (next == host_.log.end()) return false;
      ++next;
    }
    return true;
  }
  // The files left in the Tool folder itself (a temporary patch would be one).
  std::vector<std::string> ToolFolderFiles() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : FilesBelow(root_ + "\\Tool")) {
      if (name.find('/') == std::string::npos) names.push_back(name);
    }
    return names;
  }

  testing::ScratchDirectory scratch_{"patch-build"};
  testing::PackageServiceClient service_;
  testing::RecordingHost host_;
  std::string root_ = scratch_ / "VARazore";
  std::string rar_;
  std::vector<std::string> monitorTexts_;
  int downloads_ = 0;
};

TEST_F(PatchBuildTest, A345PatchIsTheSourcePatchWithItsDllPackageOverIt) {
  const std::string source = WriteSourcePatch(SourcePatchEntries());
  ASSERT_TRUE(Build(Inputs("345", source)).IsDone());

  EXPECT_EQ(monitorTexts_, std::vector<std::string>{kPatchWelcomeText});
  EXPECT_TRUE(LoggedInOrder({"pause 1000", "pause 1000", "line \r\n解压原补丁中......", "line 解压原补丁完成......",
                             "pause 2000", "line 下载345配套DLL补丁中......", "line 下载345DLL补丁解压完成......",
                             "pause 2000", "line 正在进行最后一步-----重铸补丁！！！", "pause 1500",
                             Completion("345")}));
  EXPECT_EQ(host_.log.back(), Completion("345"));
  EXPECT_TRUE(host_.notices.empty());
  EXPECT_TRUE(Logged("progress 100/100"));

  const auto files = PatchFiles("345");
  EXPECT_EQ(files, SourceWithDll(source, "345"));
  EXPECT_EQ(files.at("ini/version.dat"), "345 DLL version\r\n");
  EXPECT_EQ(files.at(kSourceMap), Bytes(300 * 1024));
  EXPECT_EQ(files.at("Readme.txt"), "source readme");
  EXPECT_FALSE(PathExists(WorkingFolder()));
  EXPECT_FALSE(PathExists("C:\\345dll.zip"));
  EXPECT_TRUE(ToolFolderFiles().empty());
}

TEST_F(PatchBuildTest, EntriesKeepTheSourceLayoutWithGbkNamesAndNoWorkingFolderPrefix) {
  ASSERT_TRUE(Build(Inputs("164X", WriteSourcePatch(SourcePatchEntries()))).IsDone());
  const std::vector<StoredEntry> entries = testing::StoredEntries(Output("164X"));
  const auto stored = [&](const std::string& name) {
    return std::find(entries.begin(), entries.end(), StoredEntry{name, false}) != entries.end();
  };
  for (const std::string& name : {std::string("ini/"), std::string("ini/version.dat"), kInterfaceIni, kSourceMap,
                                  std::string("empty/"), std::string("DLL/Graphic.dll"),
                                  std::string("data/\xB5\xD8\xCD\xBC/\xD0\xC2\xB5\xD8\xCD\xBC.dmap")}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(stored(name));
  }
  for (const StoredEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_FALSE(entry.utf8Flag);
    EXPECT_NE(entry.name.rfind("\xB2\xB9\xB6\xA1", 0), 0u);  // 补丁
  }
}

TEST_F(PatchBuildTest, NoVersionSelectedShowsOnlyTheWelcomeText) {
  EXPECT_FALSE(Build(Inputs("none", WriteSourcePatch(SourcePatchEntries()))).IsDone());
  EXPECT_EQ(monitorTexts_, std::vector<std::string>{kPatchWelcomeText});
  EXPECT_TRUE(host_.log.empty());
  EXPECT_FALSE(PathExists(WorkingFolder()));
}

TEST_F(PatchBuildTest, AMissingSourcePatchIsToldAndNothingIsUnpacked) {
  struct Case {
    std::string source;
    std::string told;
  };
  const std::string missing = scratch_ / "没有.zip";
  for (const Case& c : {Case{"", "tell 提示|请选择原补丁路径！！"},
                        Case{missing, "tell 提示|" + missing + "此路径不正确，请重新选择路径！！"}}) {
    SCOPED_TRACE(c.source);
    host_.log.clear();
    EXPECT_FALSE(Build(Inputs("345", c.source)).IsDone());
    EXPECT_EQ(host_.log, (std::vector<std::string>{"pause 1000", "pause 1000", c.told}));
    EXPECT_TRUE(FilesBelow(WorkingFolder()).empty());
  }
}

TEST_F(PatchBuildTest, ASourcePatchWithoutIniIsRefusedBeforeAnythingIsDownloaded) {
  const std::string source = WriteSourcePatch({{"Readme.txt", "no ini here"}, {"data/a.dat", "a"}});
  EXPECT_FALSE(Build(Inputs("345", source)).IsDone());
  EXPECT_EQ(host_.log.back(), "tell 系统检测|检测到：你所选取的原补丁 不正确！ 请重新选择！");
  EXPECT_TRUE(Logged("line 下载345配套DLL补丁中......"));
  EXPECT_EQ(downloads_, 0);
  EXPECT_FALSE(PathExists(Output("345")));
  EXPECT_TRUE(PathExists(WorkingFolder()));
  EXPECT_TRUE(FilesBelow(WorkingFolder()).empty());
}

// A patch without some of its source's files would give the players a broken client, so a
// source patch that unpacks only in part builds nothing and downloads nothing.
TEST_F(PatchBuildTest, ASourcePatchThatUnpacksOnlyInPartBuildsNoPatch) {
  struct Case {
    const char* what;
    FixtureEntry entry;
  } cases[] = {
      {"an entry that would land outside the working folder", {"../outside.txt", "x"}},
      {"a damaged entry", {"data/damaged.dat", "bytes", false, 0, 0x1234u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    host_ = {};
    downloads_ = 0;
    std::vector<FixtureEntry> entries = SourcePatchEntries();
    entries.push_back(c.entry);
    WriteFixtureFile(Output("345"), "an older patch");
    EXPECT_FALSE(Build(Inputs("345", WriteSourcePatch(entries))).IsDone());
    EXPECT_FALSE(Logged("line 解压原补丁完成......"));
    EXPECT_EQ(downloads_, 0);
    EXPECT_EQ(ReadFixtureFile(Output("345")), "an older patch");
    EXPECT_TRUE(FilesBelow(WorkingFolder()).empty());
  }
}

// A build starts from an empty working folder: neither a refused build nor the folder an
// 898 build keeps when it can't pack puts its files into the next patch.
TEST_F(PatchBuildTest, TheNextPatchHoldsOnlyItsOwnSourceAndDll) {
  struct Case {
    const char* what;
    std::string version;
    std::vector<FixtureEntry> earlierSource;
  };
  std::vector<FixtureEntry> withStale = SourcePatchEntries();
  withStale.push_back({"stale/old.dll", "from an earlier source"});
  const Case cases[] = {
      {"refused for lacking its ini folder", "345", {{"Readme.txt", "no ini here"}, {"stale/old.dll", "old"}}},
      {"an 898 build without a RAR program", "898", withStale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    EXPECT_FALSE(Build(Inputs(c.version, WriteSourcePatch(c.earlierSource))).IsDone());
    const std::string source = WriteSourcePatch(SourcePatchEntries());
    ASSERT_TRUE(Build(Inputs("345", source)).IsDone());
    EXPECT_EQ(PatchFiles("345"), SourceWithDll(source, "345"));
    RemoveDirectoryTree(scratch_ / "unpacked");
    RemoveDirectoryTree(scratch_ / "expected");
  }
}

// The working folder is emptied only when it and the folders on its way are real folders
// inside the server root; otherwise, or when a file in it can't be deleted, the build
// stops before anything is unpacked and says why.
TEST_F(PatchBuildTest, AWorkingFolderThatCantBeEmptiedStopsTheBuild) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<void>()> arrange;
    std::string told;
    std::map<std::string, std::string> elsewhereFiles;  // what the link's target must keep
  };
  const std::string elsewhere = scratch_ / "elsewhere";
  const Case cases[] = {
      {"the working folder is a link",
       [&] {
         MakeFixtureDirectory(elsewhere);
         WriteFixtureFile(elsewhere + "\\keep.txt", "kept");
         return std::make_shared<testing::DirectoryLink>(WorkingFolder(), elsewhere);
       },
       "拒绝删除“" + WorkingFolder() + "”：它是交接点或符号链接",
       {{"keep.txt", "kept"}}},
      {"the Tool folder is a link",
       [&] {
         RemoveDirectoryTree(root_ + "\\Tool");
         MakeFixtureDirectory(elsewhere);
         MakeFixtureDirectory(elsewhere + "\\补丁");
         WriteFixtureFile(elsewhere + "\\补丁\\keep.txt", "kept");
         return std::make_shared<testing::DirectoryLink>(root_ + "\\Tool", elsewhere);
       },
       "拒绝删除“" + WorkingFolder() + "”：上级文件夹“" + root_ + "\\Tool”是交接点或符号链接",
       {{"补丁/keep.txt", "kept"}}},
      {"a file in the working folder is held open",
       [&]() -> std::shared_ptr<void> {
         MakeFixtureDirectory(WorkingFolder());
         return platform::FileWriter::Create(WorkingFolder() + "\\held.dat");
       },
       "无法删除文件夹\r\n" + WorkingFolder(),
       {}},
  };
  const std::string source = WriteSourcePatch(SourcePatchEntries());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    host_ = {};
    {
      const std::shared_ptr<void> held = c.arrange();
      ASSERT_NE(held, nullptr);
      EXPECT_FALSE(Build(Inputs("345", source)).IsDone());
    }
    ASSERT_EQ(host_.notices.size(), 1u);
    EXPECT_EQ(host_.notices[0].title, "提示");
    EXPECT_EQ(host_.notices[0].text.rfind(c.told, 0), 0u) << host_.notices[0].text;
    EXPECT_FALSE(Logged("line \r\n解压原补丁中......"));
    EXPECT_FALSE(PathExists(Output("345")));
    if (!c.elsewhereFiles.empty()) {
      EXPECT_EQ(FilesBelow(elsewhere), c.elsewhereFiles);
    }
    RemoveDirectoryTree(elsewhere);
    RemoveDirectoryTree(root_);
  }
}

// A DLL package that can't be laid over the source patch stops the build before packing:
// the package is named, the patch published earlier stays as it was, and the working
// folder is left empty.
TEST_F(PatchBuildTest, AFailedDllPackageStopsTheBuildAndKeepsThePublishedPatch) {
  struct Case {
    const char* what;
    std::string version;
    std::string manifest;
    bool asked;  // whether the failed download asked for a manual download
    std::string told;
  };
  const Case cases[] = {
      {"an archive that fails its check", "345", "patch-wrong-check.txt", false,
       "345的DLL补丁包（软件包清单第3项）不可用，补丁没有制作：下载的文件"},
      {"an address missing from the manifest, no manual download", "164X", "patch-without-10.txt", true,
       "164X的DLL补丁包（软件包清单第10项）不可用，补丁没有制作：软件包清单没有给出该文件的校验值，文件不可用"},
  };
  const std::string source = WriteSourcePatch(SourcePatchEntries());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    host_ = {};
    host_.AnswerNext(false);
    downloads_ = 0;
    WriteFixtureFile(Output(c.version), "an older patch");
    EXPECT_FALSE(Build(Inputs(c.version, source, c.manifest)).IsDone());
    EXPECT_EQ(downloads_, 1);
    EXPECT_EQ(Logged("ask 下载远程文件失败！|下载失败，是否手动下载！"), c.asked);
    ASSERT_EQ(host_.notices.size(), 1u);
    EXPECT_EQ(host_.notices[0].title, "提示");
    EXPECT_EQ(host_.notices[0].text.rfind(c.told, 0), 0u) << host_.notices[0].text;
    EXPECT_FALSE(Logged(Completion(c.version)));
    EXPECT_FALSE(Logged("line " + std::string(FindPatchVersion(c.version)->lineAfterDownload)));
    EXPECT_EQ(ReadFixtureFile(Output(c.version)), "an older patch");
    EXPECT_TRUE(FilesBelow(WorkingFolder()).empty());
    EXPECT_TRUE(ToolFolderFiles().empty());
  }
}

TEST_F(PatchBuildTest, An898BuildWithoutARarProgramEndsWithItsTextAndKeepsTheWorkingFolder) {
  ASSERT_FALSE(Build(Inputs("898", WriteSourcePatch(SourcePatchEntries()))).IsDone());
  EXPECT_EQ(host_.log.back(), "tell 提示|rar路径不存在，请确认是否初始化成功");
  EXPECT_TRUE(Logged("line 下载898DLL补丁解压完成......"));
  EXPECT_FALSE(Logged(Completion("898")));
  EXPECT_FALSE(PathExists(Output("898")));
  EXPECT_EQ(FilesBelow(WorkingFolder()).at("ini/version.dat"), "898 DLL version\r\n");
  EXPECT_TRUE(ToolFolderFiles().empty());
}

TEST_F(PatchBuildTest, An898PatchIsPackedByTheRarProgramWithItsCommandLine) {
  // A copy of the stand-in, so that its log beside it is this test's own.
  rar_ = scratch_ / "WinRAR\\Rar.exe";
  MakeFixtureDirectory(scratch_ / "WinRAR");
  WriteFixtureFile(rar_, ReadFixtureFile(TextUpToLastSeparator(platform::CurrentProgramPath()) +
                                         "..\\standins\\Rar.exe"));
  const std::string source = WriteSourcePatch(SourcePatchEntries());
  WriteFixtureFile(Output("898"), "an older patch");
  ASSERT_TRUE(Build(Inputs("898", source)).IsDone());

  EXPECT_EQ(host_.log.back(), Completion("898"));
  EXPECT_EQ(PatchFiles("898"), SourceWithDll(source, "898"));
  const std::string started = ReadFixtureFile(scratch_ / "WinRAR\\Rar.log");
  const std::string expected = "\"" + rar_ + "\" a -m3 -ep1 -scul -r0 -iext -o+ \"" + root_ +
                               "\\Tool\\898patch.zip.part\" \"" + WorkingFolder() + "\"\r\n";
  ASSERT_GE(started.size(), expected.size());
  EXPECT_EQ(started.substr(started.size() - expected.size()), expected);
  EXPECT_TRUE(ToolFolderFiles().empty());
}

TEST_F(PatchBuildTest, APatchThatCantBeWrittenIsToldAndLeavesNoPatchFile) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string reason;
  };
  const Case cases[] = {
      {"no WEB folder", [this] { RemoveDirectoryTree(root_ + "\\WEB"); }, "补丁的存放文件夹不存在"},
      {"a folder in the patch's place",
       [this] {
         MakeFixtureDirectory(Output("345"));
         WriteFixtureFile(Output("345") + "\\keep.txt", "kept");
       },
       "无法写入补丁文件"},
  };
  const std::string source = WriteSourcePatch(SourcePatchEntries());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.arrange();
    host_ = {};
    const OperationResult result = Build(Inputs("345", source));
    EXPECT_EQ(result.outcome, OperationOutcome::Failed);
    ASSERT_EQ(host_.notices.size(), 1u);
    EXPECT_EQ(host_.notices[0].title, "提示");
    EXPECT_EQ(host_.notices[0].text.rfind(c.reason, 0), 0u) << host_.notices[0].text;
    EXPECT_FALSE(Logged(Completion("345")));
    EXPECT_TRUE(ToolFolderFiles().empty());
    EXPECT_TRUE(PathExists(WorkingFolder() + "\\ini\\version.dat"));
  }
  EXPECT_EQ(ReadFixtureFile(Output("345") + "\\keep.txt"), "kept");
}

// Files of every size the packer cuts differently: empty, tiny, just under, at and over one
// piece, several pieces of text and of noise (a file's pieces form one deflate stream),
// and many small files sharing the threads' batches; with an empty folder, all come back
// byte for byte in the folder's order, with the progress reaching 100.
TEST(PatchPackerTest, LargeSmallAndEmptyFilesComeBackByteForByte) {
  testing::ScratchDirectory scratch("patch-packer");
  const std::string folder = scratch / "folder";
  for (const char* name : {"folder", "folder\\many", "folder\\sub", "folder\\empty"}) MakeFixtureDirectory(scratch / name);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"edge-1.bin", NoiseBytes(kPackPieceBytes - 1)},
      {"edge-2.bin", NoiseBytes(kPackPieceBytes)},
      {"edge-3.bin", Bytes(kPackPieceBytes + 1)},
      {"large.bin", Bytes(9 << 20)},
      {"noise.bin", NoiseBytes(3 << 20)},
      {"sub\\nothing.dat", ""},
      {"sub\\one.dat", "1"},
      {"sub\\small.txt", "small"},
  };
  std::vector<StoredEntry> expected = {{"edge-1.bin"}, {"edge-2.bin"}, {"edge-3.bin"}, {"empty/"},
                                       {"large.bin"},  {"many/"}};
  for (const auto& [name, bytes] : files) WriteFixtureFile(folder + "\\" + name, bytes);
  for (int i = 0; i < 300; ++i) {
    const std::string name = "file" + std::to_string(1000 + i) + ".dat";
    WriteFixtureFile(folder + "\\many\\" + name, i % 3 == 0 ? NoiseBytes(i * 97) : Bytes(i * 131));
    expected.push_back({"many/" + name});
  }
  for (const char* name : {"noise.bin", "sub/", "sub/nothing.dat", "sub/one.dat", "sub/small.txt"}) {
    expected.push_back({name});
  }
  testing::RecordingHost host;
  ASSERT_TRUE(PackFolderToZip(folder, scratch / "packed.zip", host).IsDone());
  EXPECT_EQ(host.log.back(), "progress 100/100");

  EXPECT_EQ(testing::StoredEntries(scratch / "packed.zip"), expected);
  ASSERT_TRUE(ExtractZipArchive(scratch / "packed.zip", scratch / "unpacked", host).result.IsDone());
  EXPECT_EQ(FilesBelow(scratch / "unpacked"), FilesBelow(folder));
  EXPECT_TRUE(PathExists(scratch / "unpacked\\empty"));
}

// A file that can't be read stops the packing wherever it lies, while other files are
// being deflated: the result names it with the system's reason, and no archive is left.
TEST(PatchPackerTest, AFileThatCantBeReadStopsThePackingAndLeavesNoArchive) {
  const char* const held[] = {"a.bin", "many\\file1150.dat", "many\\file1299.dat", "z.bin"};
  for (const char* name : held) {
    SCOPED_TRACE(name);
    testing::ScratchDirectory scratch("patch-packer-unreadable");
    const std::string folder = scratch / "folder";
    for (const char* sub : {"folder", "folder\\many"}) MakeFixtureDirectory(scratch / sub);
    WriteFixtureFile(folder + "\\a.bin", NoiseBytes(2 << 20));
    for (int i = 0; i < 300; ++i) WriteFixtureFile(folder + "\\many\\file" + std::to_string(1000 + i) + ".dat", Bytes(20000));
    WriteFixtureFile(folder + "\\z.bin", NoiseBytes(3 << 20));
    testing::HeldOpenFile holding(folder + "\\" + name);
    testing::RecordingHost host;
    const OperationResult result = PackFolderToZip(folder, scratch / "packed.zip", host);
    EXPECT_EQ(result.outcome, OperationOutcome::Failed);
    EXPECT_EQ(result.reason, "无法读取文件");
    EXPECT_EQ(result.path, folder + "\\" + name);
    // ERROR_SHARING_VIOLATION, as the reading thread saw it.
    EXPECT_TRUE(result.systemError.ends_with("(32)")) << result.systemError;
    EXPECT_FALSE(PathExists(scratch / "packed.zip"));
    EXPECT_NE(host.log.back(), "progress 100/100");
  }
}

// What a writer killed while the working folder filled left behind is never packed; files
// of the patch that merely look alike are.
TEST(PatchPackerTest, WritersTemporaryFilesAreNeverPacked) {
  testing::ScratchDirectory scratch("patch-packer-leftovers");
  const std::string folder = scratch / "folder";
  for (const char* name : {"folder", "folder\\sub"}) MakeFixtureDirectory(scratch / name);
  for (const char* name : {"a.txt", "a.txt.~4000000000-1.part", "sub\\b.dll.~77-2.tmp", "readme.part"}) {
    WriteFixtureFile(folder + "\\" + name, "x");
  }
  testing::RecordingHost host;
  ASSERT_TRUE(PackFolderToZip(folder, scratch / "packed.zip", host).IsDone());
  const std::vector<StoredEntry> expected = {{"a.txt"}, {"readme.part"}, {"sub/"}};
  EXPECT_EQ(testing::StoredEntries(scratch / "packed.zip"), expected);
}

}  // namespace
}  // namespace velkarn
