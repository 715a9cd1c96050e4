// Test helper: a window in the shape of the console's main window that shows every kind
// of control with Chinese texts, for looking at both looks under Wine.
// Usage: widget_gallery [classic|tinted] [outer page] [inner page] [menu|message]
// It closes itself after 30 seconds.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/win32/win32_window_system.h"

namespace {

using namespace velkarn::platform;

// Builds the left column of the window; the returned references are kept only where a colour or a
// child is set on them afterwards.
void AddSidePanel(Window& window) {
  Label& name = window.AddLabel({"标签10", "魔域私服架设管理", {12, 10, 160, 24}});
  name.SetTextColor({255, 255, 255});
  name.SetBackgroundColor({46, 92, 156});
  window.AddPictureBox({"图片框2", "标志", {52, 44, 80, 80}});
  // The four buttons step down 40 px from y = 136, so their tops are 136, 176, 216 and 256; the
  // last ends at 288, above the picture boxes at 304.
  int y = 136;
  for (const char* caption : {"主控制区", "补丁设置", "部署程序", "关于程序"}) {
    window.AddButton({caption, caption, {22, y, 140, 32}});
    y += 40;
  }
  window.AddPictureBox({"图片框1", "甲", {40, 304, 25, 25}});
  window.AddPictureBox({"图片框3", "乙", {118, 304, 25, 25}});
  GroupBox& version = window.AddGroupBox({"外形框2", "", {12, 350, 160, 56}});
  // The version label is added through the group box rather than through the window.
  version.AddLabel({"版本标签", "版本号：V2.0.2", {12, 20, 136, 24}});
}

// Fills the console tab with a list with rows, two group boxes of buttons, a progress bar and a
// read-only multiline log.
void FillConsolePage(Container& page) {
  ListViewArgs zones;
  zones.name = "超级列表框1";
  zones.bounds = {6, 6, 500, 200};
  // The last column is given a width of 0, yet every row below still fills it.
  zones.columns = {{"区名", 90}, {"目录", 80}, {"账号端口", 70}, {"游戏端口", 70},
                   {"数据库", 90}, {"状态", 80}, {"备注", 0}};
  ListView& list = page.AddListView(zones);
  list.AddRow({"一区·龙腾", "S1", "9958", "5816", "my1", "运行中", "隐藏"});
  list.AddRow({"二区·凤舞", "S2", "9959", "5817", "my2", "已停止", "隐藏"});
  list.AddRow({"三区·魔域", "S3", "9960", "5818", "my3", "未部署", "隐藏"});
  list.SelectRow(1);

  GroupBox& mysql = page.AddGroupBox({"数据库组", "MySQL 服务", {514, 0, 200, 100}});
  Label& state = mysql.AddLabel({"数据库状态", "状态：运行中", {10, 22, 180, 24}});
  state.SetTextColor({0, 128, 0});
  mysql.AddButton({"启动数据库", "启动", {10, 56, 84, 30}});
  mysql.AddButton({"停止数据库", "停止", {104, 56, 84, 30}});

  GroupBox& tools = page.AddGroupBox({"常用工具", "常用工具", {514, 106, 200, 100}});
  tools.AddButton({"GM工具", "GM工具", {10, 24, 84, 30}});
  tools.AddButton({"热更新", "热更新", {104, 24, 84, 30}});
  tools.AddButton({"手游列表更改", "手游列表更改", {10, 60, 178, 30}});

  page.AddLabel({"进度标签", "部署进度：", {6, 216, 80, 24}});
  // The range is set before the position, so 65 lies inside 0 to 100 and the bar shows about two
  // thirds filled.
  ProgressBar& bar = page.AddProgressBar({"进度条1", "", {86, 221, 420, 14}});
  bar.SetRange(0, 100);
  bar.SetPosition(65);

  TextBoxArgs notes;
  notes.name = "编辑框提示";
  notes.multiline = true;
  notes.readOnly = true;
  notes.bounds = {6, 246, 708, 118};
  TextBox& box = page.AddTextBox(notes);
  // Every line but the last ends in CRLF, so the five appended texts make five lines with no empty
  // line after them.
  for (const char* line : {"开始部署 345 服务端……\r\n", "解压 MYSQL.dat 完成\r\n",
                           "写入 config.ini、shell.ini、gameserver.cfg\r\n",
                           "启动 AccountServer.exe、MsgServer.exe、NpcServer.exe\r\n",
                           "部署完成！"}) {
    box.Append(line);
  }
}

// Each table row gives a label and a text box on one line, 32 px apart from y = 10.
void FillSettingsPage(Container& page) {
  const struct {
    const char* label;
    const char* name;
    const char* text;
  } rows[] = {{"服务端根目录：", "编辑框_根目录", "D:\\VARazore"},
              {"MySQL 目录：", "编辑框_数据库", "D:\\VARazore\\MySQL"},
              {"程序启动间隔：", "编辑框_程序间隔", "10"},
              {"分区启动间隔：", "编辑框_分区间隔", "20"}};
  int y = 10;
  for (const auto& row : rows) {
    // The label's name is the text box's name plus a suffix, so each of the four labels gets a
    // distinct name.
    page.AddLabel({std::string(row.name) + "标签", row.label, {10, y, 110, 24}});
    // Each box sits 1 px lower than its label, as do the address, password and combo boxes below.
    page.AddTextBox({{row.name, row.text, {120, y + 1, 220, 22}}});
    y += 32;
  }
  // After the four rows y is 10 + 4 × 32 = 138, so the address row is at 138, the password row at
  // 170 and the combo row at 202.
  page.AddLabel({"外网标签", "外网地址：", {10, y, 110, 24}});
  page.AddIpAddressBox({"外网地址", "61.135.169.121", {120, y + 1, 160, 22}});
  y += 32;
  page.AddLabel({"密码标签", "数据库密码：", {10, y, 110, 24}});
  TextBoxArgs password;
  password.name = "编辑框_密码";
  password.text = "test1234";
  password.password = true;
  password.bounds = {120, y + 1, 160, 22};
  page.AddTextBox(password);
  y += 32;
  page.AddLabel({"版本标签2", "端的版本：", {10, y, 110, 24}});
  ComboBox& combo = page.AddComboBox({"组合框_版本", "", {120, y + 1, 160, 24}});
  for (const char* item : {"345服务端", "898服务端", "1640服务端", "1643服务端"}) combo.AddItem(item);
  // The shown text is set to one of the items added just above.
  combo.SetText("1640服务端");

  GroupBox& start = page.AddGroupBox({"启动方式", "启动方式", {370, 4, 330, 130}});
  // Both radio buttons pass the same second value, and only the first passes true.
  start.AddRadioButton({{"逐个启动", "逐个启动各区服务器", {12, 24, 300, 24}}, "启动", true});
  start.AddRadioButton({{"同时启动", "同时启动全部区服", {12, 54, 300, 24}}, "启动", false});
  start.AddCheckBox({{"开机启动", "开机自动启动 MySQL", {12, 90, 300, 24}}, true});
  page.AddCheckBox({{"自动刷新", "每 10 秒刷新网站状态", {370, 150, 300, 24}}, false});
  page.AddButton({"保存设置", "保存设置", {600, 300, 100, 32}});
}

void FillListEditPage(Container& page) {
  page.AddLabel({"标签2", "大区列表", {6, 4, 100, 24}});
  GridArgs big;
  big.name = "高级表格_大区";
  big.bounds = {6, 30, 240, 300};
  big.columns = {{"小区数量", 60}, {"大区名字", 150}};
  Grid& bigGrid = page.AddGrid(big);
  // Four rows are set, but cells are written only in rows 1 to 3, so row 0 is left unwritten.
  bigGrid.SetRowCount(4);
  const char* bigRows[][2] = {{"2", "电信一区"}, {"1", "网通二区"}, {"3", "双线三区"}};
  for (int r = 0; r < 3; ++r) {
    bigGrid.SetCell(r + 1, 0, bigRows[r][0]);
    bigGrid.SetCell(r + 1, 1, bigRows[r][1]);
  }
  bigGrid.SetCursor(1, 1);

  page.AddLabel({"标签4", "小区列表", {256, 4, 100, 24}});
  GridArgs small;
  small.name = "高级表格_小区";
  small.bounds = {256, 30, 456, 300};
  // The last four columns get width 0, and row 2 below still writes text into column 3, one of
  // them.
  small.columns = {{"小区名字", 150}, {"服务器名", 150}, {"IP端口", 150}, {"IP端口1", 0},
                   {"IP端口2", 0},   {"未知数据_端口号", 0}, {"未知数据_IP", 0}};
  Grid& smallGrid = page.AddGrid(small);
  smallGrid.SetRowCount(3);
  smallGrid.SetCell(1, 0, "新建小区");
  smallGrid.SetCell(1, 1, "魔域");
  smallGrid.SetCell(1, 2, "127.0.0.1:9958");
  smallGrid.SetCell(2, 0, "龙腾一服");
  smallGrid.SetCell(2, 1, "魔域");
  smallGrid.SetCell(2, 2, "192.168.1.10:9958");
  smallGrid.SetCell(2, 3, "隐藏的内容");
  smallGrid.SetCursor(2, 1);
}

void FillDeployPage(Container& page) {
  page.AddLabel({"安装目录标签", "端的安装目录：", {10, 10, 110, 24}});
  page.AddTextBox({{"编辑框_SEV", "D:\\VARazore", {120, 11, 260, 22}}});
  page.AddButton({"高级按钮1", "检测环境", {10, 50, 100, 32}});
  page.AddButton({"高级按钮2", "清理缓存", {120, 50, 100, 32}});
}

}  // namespace

int main(int argc, char** argv) {
  // Any first argument other than tinted keeps the default look; atoi gives 0 for a page that is
  // not a number, and missing arguments give page 0 and no extra.
  const bool tinted = argc > 1 && std::string(argv[1]) == "tinted";
  const int outerPage = argc > 2 ? std::atoi(argv[2]) : 0;
  const int innerPage = argc > 3 ? std::atoi(argv[3]) : 0;
  const std::string extra = argc > 4 ? argv[4] : "";

  auto system = MakeWin32WindowSystem();
  if (tinted) system->SetLook(Look::Tinted);
  auto window = system->MakeWindow({"主窗口", "Velkarn 魔域架设控制台 初始化成功！", 945, 492, false, true}, nullptr);
  AddSidePanel(*window);

  // Of the outer control's four tabs, tabs 0, 1 and 3 each hold a nested page control and tab 2
  // holds a web browser.
  PageControl& outer = window->AddPageControl(
      {{"选择夹1", "", {190, 4, 734, 448}}, {"服务器管理", "网站列表操作", "关于工具", "部署程序"}});
  PageControl& console = outer.Page(0).AddPageControl(
      {{"选择夹3", "", {2, 2, 726, 408}}, {"主控制台", "设置"}});
  FillConsolePage(console.Page(0));
  FillSettingsPage(console.Page(1));
  PageControl& patch = outer.Page(1).AddPageControl(
      {{"选择夹2", "", {2, 2, 726, 408}}, {"列表编辑", "补丁制作"}});
  FillListEditPage(patch.Page(0));
  patch.Page(1).AddLabel({"补丁标签", "原始补丁：", {10, 10, 100, 24}});
  WebBrowser& browser = outer.Page(2).AddWebBrowser({"超文本浏览框1", "", {2, 2, 726, 408}});
  browser.Navigate("http://127.0.0.1:9/ad.html");
  PageControl& deploy = outer.Page(3).AddPageControl(
      {{"选择夹4", "", {2, 2, 726, 408}}, {"高级设置", "复古版本", "微变版本", "变态版本"}});
  FillDeployPage(deploy.Page(0));

  outer.SelectPage(outerPage);
  // The same inner index goes to all three nested controls, which have 2, 2 and 4 tabs, so
  // whichever outer tab is shown opens at that inner tab.
  for (PageControl* inner : {&console, &patch, &deploy}) inner->SelectPage(innerPage);

  Menu& menu = window->AddMenu(
      "部署程序", {{"老端", {{"部署345端丨原178端", {}}, {"部署898端", {}}}},
                   {"新端", {{"部署1640端", {}}, {"部署1643端", {}}, {"部署165X端", {}}}}});
  // One item is hidden and another disabled, so the popped-up menu shows both states.
  menu.SetItemVisible("部署165X端", false);
  menu.SetItemEnabled("部署1643端", false);

  window->Show();
  // Both lambdas capture window, menu, system and extra by reference; these locals stay alive
  // while RunEventLoop runs below.
  window->StartTimer(30000, [&] { window->Close(); });
  int popUpTimer = 0;
  // popUpTimer is captured by reference and gets the id that StartTimer returns before the loop
  // runs, so at its first tick after 1.5 s the lambda stops its own timer and acts only once.
  popUpTimer = window->StartTimer(1500, [&] {
    window->StopTimer(popUpTimer);
    if (extra == "menu") menu.PopUp();
    if (extra == "message") {
      system->ShowMessage({"你确定要关闭此程序吗?", "关闭", MessageForm::YesNo}, window.get());
    }
  });
  system->RunEventLoop(*window);
  return 0;
}
