/*
 * Drives the zone editor dialog through the headless window system. Each test queues a modal
 * driver and a menu item, then right-clicks the zone list, so the registered menu action opens a
 * ZoneEditor for the current zone. After the modal returns, the tests compare what Save wrote to
 * config\DirSet.ini and other files, and the messages, errors and pauses the fixture's windows
 * recorded. They cover validation order, duplicate checks against the list, auto-fill, modify
 * mode, failed writes, the busy-zone guard and a second save while one is already running.
 */
#include "gui/zone_editor.h"

#include <gtest/gtest.h>

#include "gui/zone_menu_actions.h"
#include "util/profile_file.h"
#include "zone_list_fixture.h"

namespace velkarn {
namespace {

using platform::MessageForm;
using platform::headless::HeadlessTextBox;
using platform::headless::HeadlessWindow;
using platform::headless::ShownMessage;
using testing::MakeFixtureDirectory;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::ZoneListFixture;

// Every test starts with zone folders 1区 and 2区 on disk and a default database password set.
class ZoneEditorTest : public ::testing::Test {
 protected:
  ZoneEditorTest() : f("editor") {
    // Add mode uses this default as SqlDBPass, while modify mode shows the zone's own empty
    // password.
    f.console.settings.defaultDatabasePassword = "vjrx";
    MakeFixtureDirectory(f.Root("GameServer\\1区"));
    MakeFixtureDirectory(f.Root("GameServer\\2区"));
    // Each editor item builds a ZoneEditor on the fixture's windows, settings and busy-zone set.
    // Options are read through a lambda at the moment the editor asks for them. The save callback
    // passes the saved section to the list, which the Add test shows as the list holding that zone
    // afterwards.
    f.zoneList.AddMenuActions(ZoneEditorMenuActions([this](ZoneEditorMode mode, const CurrentZone& zone) {
      // The inner lambda captures by reference inside the outer call, which is safe only because
      // editor.Run() finishes before that call returns.
      ZoneEditor editor({f.windows, f.mainWindow.Window(), f.console.settings, f.console.busyZones, [this] { return options; }}, mode,
                        zone.Target(), [&](const std::string& section) { f.zoneList.ZoneSaved(section); });
      editor.Run();
    }));
  }

  // Opens the editor from the zone list's menu and lets `drive` act in it.
  void Open(const char* item, std::function<void(HeadlessWindow&)> drive) {
    // The driver and the menu choice must be queued before the right click, because the click
    // shows the menu and the chosen item opens the modal at once.
    f.windows.DriveNextModal(std::move(drive));
    f.windows.ChooseNextMenuItem(item);
    // Row 0 when the list has rows, otherwise -1 for no row, so Add still opens on an empty list.
    f.zoneList.list.RightClickRow(f.zoneList.list.RowCount() > 0 ? 0 : -1);
  }

  static void Type(HeadlessWindow& w, const char* field, std::string_view text) {
    w.Find<platform::TextBox>(field)->TypeText(text);
  }
  // Fills zone number, ports, internal port 6001 and directory, and leaves the server name as the
  // editor set it, which Add shows as 魔域.
  static void FillRequired(HeadlessWindow& w, const char* zone, const char* acc, const char* msg,
                           const char* dir) {
    Type(w, "区    号：", zone);
    Type(w, "ACC端 口：", acc);
    Type(w, "MSG端 口：", msg);
    Type(w, "内部端口：", "6001");
    // The directory is typed, not chosen, so the path fields keep whatever an earlier choice
    // filled in.
    w.Find<platform::ComboBox>("区服目录：")->TypeText(dir);
  }
  // Only messages titled 错误, in the order they were shown.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const auto& m : f.windows.Messages()) {
      if (m.title == "错误") texts.push_back(m.text);
    }
    return texts;
  }

  ZoneListFixture f;
  // Handed to the editor through the options lambda in the constructor.
  FixedZoneConfigOptions options{"1.1.1.1", "2.2.2.2", true, true};
};

TEST_F(ZoneEditorTest, AddWritesTheSectionCreatesTheFolderAndRefreshes) {
  bool stillOpen = true;
  Open("增加一个区", [&](HeadlessWindow& w) {
    EXPECT_EQ(w.Caption(), "增加区服");
    EXPECT_EQ(w.Find<platform::ComboBox>("区服目录：")->Items(), (std::vector<std::string>{"1区", "2区"}));
    EXPECT_TRUE(static_cast<HeadlessTextBox*>(w.Find<platform::TextBox>("密码："))->IsPassword());
    // Choosing 2区 fills the three server paths from GameServer\2区. The later typed name 新区 changes
    // only Dir, as the expected text shows.
    w.Find<platform::ComboBox>("区服目录：")->ChooseItem(1);
    FillRequired(w, "7", "7001", "9529", "新区");
    w.Find<platform::CheckBox>("启用双线")->Click();
    w.Find<platform::Button>("按钮_保存")->Click();
    // Read inside the driver, before the modal returns; a successful save closes the window.
    stillOpen = w.IsOpen();
  });
  EXPECT_FALSE(stillOpen);
  const std::string zone = f.Root("GameServer\\2区");
  // Keys appear in kZoneRecordKeys order; RunGateIcoIndex=7 matches the zone number typed, and
  // EnabledDouble=1 comes from the checkbox clicked above.
  EXPECT_EQ(ReadFixtureFile(f.Root("config\\DirSet.ini")),
            "[7]\r\nServerName=魔域\r\nDir=新区\r\nAccPort=7001\r\nMsgPort=9529\r\nPointPort=6001\r\n"
            "SqlDBIp=127.0.0.1\r\nSqlDBPort=3306\r\nSqlDBUser=test\r\nSqlDBPass=vjrx\r\nSqlDBName=top1\r\n"
            "AccServer=" + zone + "\\ACCServer\\AccountServer.exe\r\n"
            "MsgServer=" + zone + "\\Gameserver\\MsgServer.exe\r\n"
            "NpcServer=" + zone + "\\Gameserver\\NpcServer.exe\r\n"
            "AppMonitor=1\r\nEnabledDouble=1\r\nRunGateIcoIndex=7\r\n")
      << "paths come from the chosen item; typing the name later does not change them";
  // Add creates the folder named by Dir under GameServer.
  EXPECT_TRUE(PathExists(f.Root("GameServer\\新区")));
  EXPECT_EQ(f.zoneList.list.RowCount(), 1);
  EXPECT_EQ(f.zoneList.Current().sectionName, "7");
  EXPECT_EQ(f.windows.Messages(), (std::vector<ShownMessage>{{"操作成功", "信息：", MessageForm::Information}}));
  EXPECT_FALSE(PathExists(f.Root("GameServer\\2区\\ACCServer"))) << "adding writes no configuration files";
}

TEST_F(ZoneEditorTest, RequiredFieldsAreCheckedInOrderAndNothingIsWritten) {
  const char* const fields[] = {"服务器名：", "ACC端 口：", "MSG端 口：", "内部端口：", "区    号：", "区服目录："};
  Open("增加一个区", [&](HeadlessWindow& w) {
    for (const char* field : fields) w.FindControl(field)->SetText("");
    // Each pass clicks Save while this field and every later one is empty, so exactly one error
    // appears per field, and then fills only this field. The error list therefore shows the check
    // order, and the loop ends without a save that has every field filled.
    for (const char* field : fields) {
      w.Find<platform::Button>("按钮_保存")->Click();
      if (std::string_view(field) == "区服目录：") {
        w.Find<platform::ComboBox>(field)->TypeText("3区");
      } else {
        Type(w, field, "1");
      }
    }
    // A failed check leaves the dialog open.
    EXPECT_TRUE(w.IsOpen());
  });
  EXPECT_EQ(Errors(), (std::vector<std::string>{"请输入服务器名称", "请输入ACC端口号", "请输入MSG端口号",
                                                "请输入内部端口号", "请输入区服号", "请选择该区所在目录"}));
  // No registry file was created by any of the failed saves.
  EXPECT_FALSE(PathExists(f.Root("config\\DirSet.ini")));
}

TEST_F(ZoneEditorTest, DuplicatesAreComparedWithTheListAsText) {
  f.WriteRegistry("[1]\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\n");
  f.zoneList.RefreshZoneList();
  Open("增加一个区", [&](HeadlessWindow& w) {
    auto save = [&](const char* zone, const char* acc, const char* msg, const char* dir) {
      FillRequired(w, zone, acc, msg, dir);
      w.Find<platform::Button>("按钮_保存")->Click();
    };
    // Each save fails on its first clash only. The first attempt stops at ACC 7001 even though MSG
    // 9529 also clashes. "07001" passes the ACC check, which shows the values are compared as
    // text, and then fails on MSG 9529. The third attempt clashes on zone number 1, and the fourth
    // on directory 1区.
    save("2", "7001", "9529", "2区");
    save("2", "07001", "9529", "2区");  // a leading zero makes another text
    save("1", "7002", "9530", "2区");
    save("2", "7002", "9530", "1区");
  });
  EXPECT_EQ(Errors(), (std::vector<std::string>{"该区的ACC端口已经分配，请修改为其它端口。",
                                                "该区的MSG端口已经分配，请修改为其它端口。",
                                                "该区的ServerID已经分配，请修改为其它ServerID。",
                                                "该区所在目录已经分配，请选择其它分区。"}));
  // None of the four attempts changed the registry.
  EXPECT_EQ(ReadFixtureFile(f.Root("config\\DirSet.ini")), "[1]\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\n");
}

TEST_F(ZoneEditorTest, AutoFillProposesTheNextZoneFromTheLastRow) {
  // The last row [9] holds AccPort " 7005x", MsgPort "abc" and PointPort "-3". The expected fill
  // is 7006, 1 and -2: the leading blank is skipped, the trailing letters are ignored, "abc"
  // counts as 0, and each value is raised by one. The zone number 4 is the row count plus one, not
  // section 9 plus one.
  f.WriteRegistry("[1]\r\nAccPort=7001\r\n[2]\r\nAccPort=7002\r\n[9]\r\nAccPort= 7005x\r\nMsgPort=abc\r\n"
                  "PointPort=-3\r\n");
  f.zoneList.RefreshZoneList();
  std::vector<std::string> filled;
  Open("增加一个区", [&](HeadlessWindow& w) {
    w.Find<platform::Button>("一键")->Click();
    for (const char* field : {"区    号：", "区服目录：", "ACC端 口：", "MSG端 口：", "内部端口：", "数据库名：", "NPC路径："}) {
      filled.push_back(w.FindControl(field)->Text());
    }
  });
  // The NPC path is built from the server root, the proposed directory and
  // Gameserver\NpcServer.exe.
  EXPECT_EQ(filled, (std::vector<std::string>{"4", "4区", "7006", "1", "-2", "top4",
                                              f.Root("GameServer\\4区\\Gameserver\\NpcServer.exe")}));
}

TEST_F(ZoneEditorTest, AutoFillAfterADeletionMeetsTheExistingZoneNumber) {
  // With sections 1, 2 and 4, the row count plus one gives 4, which is already taken, so saving
  // the auto-filled form fails on ServerID.
  f.WriteRegistry("[1]\r\nAccPort=7001\r\nMsgPort=9001\r\n[2]\r\nAccPort=7002\r\nMsgPort=9002\r\n"
                  "[4]\r\nDir=4区\r\nAccPort=7004\r\nMsgPort=9004\r\n");
  f.zoneList.RefreshZoneList();
  Open("增加一个区", [&](HeadlessWindow& w) {
    w.Find<platform::Button>("一键")->Click();
    w.Find<platform::Button>("按钮_保存")->Click();
  });
  EXPECT_EQ(Errors(), std::vector<std::string>{"该区的ServerID已经分配，请修改为其它ServerID。"});
}

TEST_F(ZoneEditorTest, ModifyKeepsThePlaceResetsTheSwitchesAndWritesTheConfiguration) {
  // The ACCServer folder must exist so that modify can write the zone's ACC config.ini.
  MakeFixtureDirectory(f.Root("GameServer\\1区\\ACCServer"));
  MakeFixtureDirectory(f.Root("GameServer\\1区\\Gameserver"));
  // Zone 1 starts with AppMonitor=0, EnabledDouble=1 and an extra key. The save below writes
  // AppMonitor=1 and EnabledDouble=0, keeps Extra in its place, and appends the missing keys empty
  // after it.
  f.WriteRegistry("[1]\r\nServerName=一区\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\nPointPort=6001\r\n"
                  "AppMonitor=0\r\nEnabledDouble=1\r\nExtra=kept\r\n[2]\r\nDir=2区\r\nAccPort=7009\r\n");
  f.zoneList.RefreshZoneList();
  Open("修改", [&](HeadlessWindow& w) {
    EXPECT_EQ(w.Caption(), "修改区服信息");
    // Modify mode disables auto-fill and the zone number, and renames the Save button.
    EXPECT_FALSE(w.Find<platform::Button>("一键")->Enabled());
    EXPECT_FALSE(w.Find<platform::TextBox>("区    号：")->Enabled());
    EXPECT_EQ(w.Find<platform::Button>("按钮_保存")->Text(), "修    改");
    EXPECT_EQ(w.Find<platform::TextBox>("服务器名：")->Text(), "一区");
    EXPECT_EQ(w.Find<platform::ComboBox>("区服目录：")->Text(), "1区");
    EXPECT_EQ(w.Find<platform::TextBox>("密码：")->Text(), "") << "read from the zone, not the default";
    // 7009 is zone 2's AccPort, yet no error is expected.
    Type(w, "ACC端 口：", "7009");  // no duplicate checks when modifying
    w.Find<platform::Button>("按钮_保存")->Click();
  });
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  // The headless windows record one pause of 2000 ms.
  EXPECT_EQ(f.windows.Pauses(), std::vector<int>{2000}) << "the writer's pause";
  // Modify also writes the new ACC port into the zone's ACCServer\config.ini.
  EXPECT_EQ(ProfileFile(f.Root("GameServer\\1区\\ACCServer\\config.ini")).Read("System", "LOGINLISTENPORT"),
            "7009");
  EXPECT_EQ(f.windows.Messages().back(), (ShownMessage{"操作成功", "信息：", MessageForm::Information}));
  EXPECT_EQ(ReadFixtureFile(f.Root("config\\DirSet.ini")),
            "[1]\r\nServerName=一区\r\nDir=1区\r\nAccPort=7009\r\nMsgPort=9529\r\nPointPort=6001\r\n"
            "AppMonitor=1\r\nEnabledDouble=0\r\nExtra=kept\r\nSqlDBIp=\r\nSqlDBPort=\r\nSqlDBUser=\r\n"
            "SqlDBPass=\r\nSqlDBName=\r\nAccServer=\r\nMsgServer=\r\nNpcServer=\r\nRunGateIcoIndex=1\r\n"
            "[2]\r\nDir=2区\r\nAccPort=7009\r\n");
}

TEST_F(ZoneEditorTest, RefusesDirectoryNamesThatLeaveGameServer) {
  Open("增加一个区", [&](HeadlessWindow& w) {
    // Seven names that ZoneDirectoryPath refuses; each must give one error and no write.
    for (const char* dir : {"..", ".", "a\\b", "x/y", "D:z", "1区.", "1区 "}) {
      FillRequired(w, "5", "7005", "9533", dir);
      w.Find<platform::Button>("按钮_保存")->Click();
    }
  });
  EXPECT_EQ(Errors().size(), 7u);
  EXPECT_EQ(f.windows.Messages().front().form, MessageForm::Error);
  EXPECT_FALSE(PathExists(f.Root("config\\DirSet.ini")));
}

TEST_F(ZoneEditorTest, AFailedWriteIsShownInsteadOfSuccessAndTheEditorStaysOpen) {
  f.WriteRegistry("[1]\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9001\r\n");
  // Read-only, so the registry write fails.
  testing::MakeReadOnly(f.Root("config\\DirSet.ini"));
  f.zoneList.RefreshZoneList();
  bool stillOpen = false;
  Open("增加一个区", [&](HeadlessWindow& w) {
    FillRequired(w, "2", "7002", "9002", "2区");
    w.Find<platform::Button>("按钮_保存")->Click();
    stillOpen = w.IsOpen();
  });
  // On a failed write the dialog stays open and only the error is shown. Its text starts with a
  // fixed line and the registry path, and more may follow.
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(f.windows.Messages().size(), 1u);
  const ShownMessage& shown = f.windows.Messages()[0];
  EXPECT_EQ(shown.title, "错误");
  EXPECT_TRUE(shown.text.starts_with("无法写入区服注册文件\r\n" + f.Root("config\\DirSet.ini") + "\r\n"))
      << shown.text;
}

TEST_F(ZoneEditorTest, ASaveRunningCantBeStartedAgainNorItsWindowClosed) {
  MakeFixtureDirectory(f.Root("GameServer\\1区\\ACCServer"));
  MakeFixtureDirectory(f.Root("GameServer\\1区\\Gameserver"));
  f.WriteRegistry("[1]\r\nServerName=一区\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\nPointPort=6001\r\n");
  f.zoneList.RefreshZoneList();
  HeadlessWindow* editor = nullptr;
  bool openDuringPause = false;
  // The writer's pause keeps the windows live: the operator clicks save and close again.
  f.mainWindow.Window().StartTimer(500, [&] {
    if (!editor || !editor->IsOpen()) return;
    editor->Find<platform::Button>("按钮_保存")->Click();
    editor->Find<platform::Button>("关   闭")->Click();
    editor->RequestClose();
    openDuringPause = editor->IsOpen();
  });
  Open("修改", [&](HeadlessWindow& w) {
    editor = &w;
    w.Find<platform::Button>("按钮_保存")->Click();
    // Cleared so that timer ticks after the modal has ended never touch a window that no longer
    // exists.
    editor = nullptr;
  });
  EXPECT_TRUE(openDuringPause);
  // The single pause and the single success message show the second click started no save.
  EXPECT_EQ(f.windows.Pauses(), std::vector<int>{2000}) << "one save, one write";
  EXPECT_EQ(f.windows.Messages(), (std::vector<ShownMessage>{{"操作成功", "信息：", MessageForm::Information}}));
}

TEST_F(ZoneEditorTest, AZoneBusyWithAnotherOperationIsNotSaved) {
  f.WriteRegistry("[1]\r\nServerName=一区\r\nDir=1区\r\nAccPort=7001\r\nMsgPort=9529\r\nPointPort=6001\r\n");
  f.zoneList.RefreshZoneList();
  // The hold on zone "1" lasts for the whole test. The busy error and the absence of any pause
  // show the check runs before anything is written.
  auto hold = f.console.busyZones.TryHold("1");
  Open("修改", [&](HeadlessWindow& w) { w.Find<platform::Button>("按钮_保存")->Click(); });
  EXPECT_EQ(Errors(), std::vector<std::string>{kZoneBusyText});
  EXPECT_TRUE(f.windows.Pauses().empty());
}

TEST_F(ZoneEditorTest, BrowseFillsItsBoxAndCancelEmptiesIt) {
  std::vector<std::string> paths;
  // Dialog answers are used in queue order: a path for the first Browse, then cancel for the
  // second.
  f.windows.AnswerNextDialog("D:\\x\\AccountServer.exe");
  f.windows.AnswerNextDialog(std::nullopt);
  Open("增加一个区", [&](HeadlessWindow& w) {
    w.Find<platform::Button>("浏览_ACC")->Click();
    paths.push_back(w.Find<platform::TextBox>("ACC路径：")->Text());
    w.Find<platform::Button>("浏览_ACC")->Click();
    paths.push_back(w.Find<platform::TextBox>("ACC路径：")->Text());
  });
  EXPECT_EQ(paths, (std::vector<std::string>{"D:\\x\\AccountServer.exe", ""}));
  // The third recorded window event is the first file dialog, with its title.
  EXPECT_EQ(f.windows.Log()[2], "dialog 请选择AccServer程序");
}

}  // namespace
}  // namespace velkarn
