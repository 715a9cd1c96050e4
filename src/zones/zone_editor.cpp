/*
 * Runs the modal dialog that adds or modifies a zone. Fields lays out the controls in three group
 * boxes. The constructor fills the directory choices from GameServer's subfolders and, in modify
 * mode, loads the values from the registry before wiring the handlers. Save checks the fields
 * against the zone list's rows, writes the section, creates the folder, in modify mode calls the
 * config-writing callback, refreshes the list, reports success and closes. TextFields links
 * registry keys, record members and controls for both loading and saving.
 */
#include "zones/zone_editor.h"

#include "util/file_utils.h"
#include "util/text_rules.h"
#include "zones/zone_directory.h"
#include "zones/zone_registry.h"

namespace velkarn {

// The editor's controls, laid out when the window is made.
struct ZoneEditor::Fields {
  explicit Fields(platform::Window& window);

  // Members are initialized in declaration order, so the three groups must stay declared before
  // the rows that Row and DirRow build inside them.
  platform::GroupBox& serverGroup;
  platform::GroupBox& databaseGroup;
  platform::GroupBox& pathGroup;
  platform::TextBox& serverName;
  // A combo box, so the operator can pick an existing folder or type a new name, as AutoFill does.
  platform::ComboBox& dir;
  platform::TextBox& zoneNumber;
  platform::Button& autoFill;
  platform::TextBox& accPort;
  platform::TextBox& msgPort;
  platform::TextBox& pointPort;
  platform::TextBox& sqlIp;
  platform::TextBox& sqlPort;
  platform::TextBox& sqlUser;
  platform::TextBox& sqlPass;
  platform::TextBox& sqlName;
  platform::TextBox& accPath;
  platform::Button& browseAcc;
  platform::TextBox& msgPath;
  platform::Button& browseMsg;
  platform::TextBox& npcPath;
  platform::Button& browseNpc;
  platform::CheckBox& appMonitor;
  platform::CheckBox& enabledDouble;
  platform::Button& save;
  platform::Button& close;
};

namespace {

// Row r sits at y = 20 + 26r inside its group; row 3, for example, starts at 98.
constexpr int kRowHeight = 26;

// The label goes at x 10 and 3 px lower than its box at x 92. The label is named "标签_" plus its
// text, and the box is named by the label text itself. Row 2 gives a box at y 72 and a label at y
// 75.
platform::TextBox& Row(platform::Container& group, const char* label, int row, const char* initial,
                       int boxWidth = 130, bool password = false) {
  const int y = 20 + row * kRowHeight;
  group.AddLabel({std::string("标签_") + label, label, {10, y + 3, 80, 20}});
  return group.AddTextBox({{label, initial, {92, y, boxWidth, 22}}, false, password});
}

platform::ComboBox& DirRow(platform::Container& group) {
  // Fixed at row 1 (y 46), between the server name and the zone number.
  group.AddLabel({"标签_区服目录：", "区服目录：", {10, 20 + kRowHeight + 3, 80, 20}});
  return group.AddComboBox({"区服目录：", "", {92, 20 + kRowHeight, 130, 22}});
}

platform::Button& BrowseButton(platform::Container& group, const char* name, int row) {
  // Buttons sit 4 px above their row and at x 380, just right of a 284-wide box ending at 376.
  return group.AddButton({name, "浏览", {380, 16 + row * kRowHeight, 50, 24}});
}

}  // namespace

ZoneEditor::Fields::Fields(platform::Window& window)
    : serverGroup(window.AddGroupBox({"服务器", "服务器", {8, 6, 254, 184}})),
      databaseGroup(window.AddGroupBox({"数据库配置", "数据库配置", {268, 6, 254, 184}})),
      pathGroup(window.AddGroupBox({"路径", "路径", {8, 194, 514, 96}})),
      serverName(Row(serverGroup, "服务器名：", 0, "魔域")),
      dir(DirRow(serverGroup)),
      zoneNumber(Row(serverGroup, "区    号：", 2, "", 86)),
      autoFill(serverGroup.AddButton({"一键", "一键", {182, 20 + 2 * kRowHeight - 1, 48, 24}})),
      accPort(Row(serverGroup, "ACC端 口：", 3, "")),
      msgPort(Row(serverGroup, "MSG端 口：", 4, "")),
      pointPort(Row(serverGroup, "内部端口：", 5, "")),
      sqlIp(Row(databaseGroup, "MYSQL IP：", 0, "127.0.0.1")),
      sqlPort(Row(databaseGroup, "端口：", 1, "3306")),
      sqlUser(Row(databaseGroup, "用 户 名：", 2, "test")),
      sqlPass(Row(databaseGroup, "密码：", 3, "", 130, true)),
      sqlName(Row(databaseGroup, "数据库名：", 4, "top1")),
      accPath(Row(pathGroup, "ACC路径：", 0, "", 284)),
      browseAcc(BrowseButton(pathGroup, "浏览_ACC", 0)),
      msgPath(Row(pathGroup, "MSG路径：", 1, "", 284)),
      browseMsg(BrowseButton(pathGroup, "浏览_MSG", 1)),
      npcPath(Row(pathGroup, "NPC路径：", 2, "", 284)),
      browseNpc(BrowseButton(pathGroup, "浏览_NPC", 2)),
      appMonitor(pathGroup.AddCheckBox({{"开启监控", "开启监控", {436, 18, 74, 22}}, true})),
      enabledDouble(pathGroup.AddCheckBox({{"启用双线", "启用双线", {436, 44, 74, 22}}, false})),
      save(window.AddButton({"按钮_保存", "增  加", {344, 294, 84, 26}})),
      close(window.AddButton({"关   闭", "关   闭", {436, 294, 84, 26}})) {
  window.AddLabel({"标签_提示", "提示：其它相关信息，请去ACC或MSG上配置。", {10, 298, 320, 20}});
}

ZoneEditor::ZoneEditor(Console& console, MainWindow& mainWindow, ZoneListPage& zoneList,
                       ZoneEditorMode mode, std::function<void()> writeZoneConfig)
    : console_(console),
      zoneList_(zoneList),
      mode_(mode),
      writeZoneConfig_(std::move(writeZoneConfig)),
      window_(console.windows.MakeWindow({"增加区服", "增加区服", 536, 347, false, false},
                                         &mainWindow.Window())),
      fields_(std::make_unique<Fields>(*window_)) {
  Fields& f = *fields_;
  // Set before FillForModify, so in modify mode the registry's password overwrites this default.
  f.sqlPass.SetText(console_.settings.defaultDatabasePassword);
  for (const std::string& name : SubdirectoryNames(console_.settings.serverRoot + "\\GameServer\\")) {
    f.dir.AddItem(name);
  }
  // Loading happens before any handler is attached, so no handler runs while the controls are
  // filled.
  if (mode_ == ZoneEditorMode::Modify) FillForModify();

  // The index chooses a folder name among the items added above, and SetZonePaths derives the
  // three program paths from it.
  f.dir.onChoose = [this](int index) { SetZonePaths(fields_->dir.Items()[static_cast<std::size_t>(index)]); };
  f.autoFill.onClick = [this] { AutoFill(); };
  f.browseAcc.onClick = [this] { Browse(fields_->accPath, "请选择AccServer程序"); };
  f.browseMsg.onClick = [this] { Browse(fields_->msgPath, "请选择MSGServer程序"); };
  f.browseNpc.onClick = [this] { Browse(fields_->npcPath, "请选择NpcServer程序"); };
  f.save.onClick = [this] { Save(); };
  f.close.onClick = [this] { window_->Close(); };
}

ZoneEditor::~ZoneEditor() = default;

// Returns once the window is closed, by Save or the close button.
void ZoneEditor::Run() { console_.windows.RunModal(*window_); }

void ZoneEditor::FillForModify() {
  Fields& f = *fields_;
  window_->SetCaption("修改区服信息");
  f.autoFill.SetEnabled(false);
  f.save.SetText("修    改");
  f.zoneNumber.SetEnabled(false);
  // The section comes from the zone list's current row; the disabled zone-number box keeps it
  // fixed, and Save writes to that section.
  const std::string& section = zoneList_.Current().sectionName;
  f.zoneNumber.SetText(section);
  const ProfileSnapshot registry = ZoneRegistry(console_.settings.serverRoot).Snapshot();
  // Only the entries of TextFields are loaded; the two check boxes keep their initial state.
  for (const TextField& text : TextFields()) text.control->SetText(registry.Value(section, text.key));
}

// One table serves both FillForModify and Save, so a field added here is loaded and saved alike.
// RunGateIcoIndex, AppMonitor and EnabledDouble are not listed and are set in Save.
std::vector<ZoneEditor::TextField> ZoneEditor::TextFields() const {
  Fields& f = *fields_;
  return {{"ServerName", &ZoneRecord::serverName, &f.serverName},
          {"SqlDBIp", &ZoneRecord::sqlDbIp, &f.sqlIp},
          {"SqlDBUser", &ZoneRecord::sqlDbUser, &f.sqlUser},
          {"SqlDBPass", &ZoneRecord::sqlDbPass, &f.sqlPass},
          {"SqlDBName", &ZoneRecord::sqlDbName, &f.sqlName},
          {"SqlDBPort", &ZoneRecord::sqlDbPort, &f.sqlPort},
          {"AccPort", &ZoneRecord::accPort, &f.accPort},
          {"MsgPort", &ZoneRecord::msgPort, &f.msgPort},
          {"PointPort", &ZoneRecord::pointPort, &f.pointPort},
          {"Dir", &ZoneRecord::dir, &f.dir},
          {"AccServer", &ZoneRecord::accServer, &f.accPath},
          {"MsgServer", &ZoneRecord::msgServer, &f.msgPath},
          {"NpcServer", &ZoneRecord::npcServer, &f.npcPath}};
}

void ZoneEditor::SetZonePaths(const std::string& dir) {
  // With dir "3区", the account path becomes
  // <ServerRoot>\GameServer\3区\ACCServer\AccountServer.exe.
  const std::string zone = console_.settings.serverRoot + "\\GameServer\\" + dir;
  fields_->accPath.SetText(zone + "\\ACCServer\\AccountServer.exe");
  fields_->msgPath.SetText(zone + "\\Gameserver\\MsgServer.exe");
  fields_->npcPath.SetText(zone + "\\Gameserver\\NpcServer.exe");
}

// Derives the next zone from the list. With 2 rows whose last AccPort is 9002, the zone number
// becomes 3, the dir "3区", the ACC port 9003 and the database "top3". Each port is one above the
// last row's, not above the largest.
void ZoneEditor::AutoFill() {
  Fields& f = *fields_;
  const platform::ListView& list = zoneList_.list;
  const int rows = list.RowCount();
  const std::string zoneNumber = std::to_string(rows + 1);
  f.zoneNumber.SetText(zoneNumber);
  f.dir.SetText(zoneNumber + "区");
  const std::pair<platform::TextBox*, int> ports[] = {{&f.accPort, ZoneListPage::kAccPort},
                                                      {&f.msgPort, ZoneListPage::kMsgPort},
                                                      {&f.pointPort, ZoneListPage::kPointPort}};
  for (const auto& [box, column] : ports) {
    // An empty list gives 0, so the ports start at 1.
    const long long last = rows > 0 ? TextToNumber(list.Cell(rows - 1, column)) : 0;
    box->SetText(std::to_string(last + 1));
  }
  f.sqlName.SetText("top" + zoneNumber);
  SetZonePaths(zoneNumber + "区");
}

void ZoneEditor::Browse(platform::TextBox& box, const char* title) {
  // Cancelling the dialog leaves the box empty.
  box.SetText(console_.windows.ChooseFolder(title, true, window_.get()).value_or(std::string()));
}

void ZoneEditor::ShowError(const std::string& text) {
  console_.windows.ShowMessage({text, "错误", platform::MessageForm::Error}, window_.get());
}

bool ZoneEditor::CheckFields() {
  Fields& f = *fields_;
  const std::pair<const platform::Control*, const char*> required[] = {
      {&f.serverName, "请输入服务器名称"}, {&f.accPort, "请输入ACC端口号"},
      {&f.msgPort, "请输入MSG端口号"},     {&f.pointPort, "请输入内部端口号"},
      {&f.zoneNumber, "请输入区服号"},     {&f.dir, "请选择该区所在目录"}};
  // Checked in the listed order, and only the first empty field is reported.
  for (const auto& [control, message] : required) {
    if (control->Text().empty()) {
      ShowError(message);
      return false;
    }
  }
  // The directory name becomes a folder below GameServer, which a later delete removes.
  if (!ZoneDirectoryPath(console_.settings.serverRoot, f.dir.Text())) {
    ShowError("区服目录只能是GameServer下的一个文件夹名，不能含有\\、/、:，也不能是.或..");
    return false;
  }
  if (mode_ == ZoneEditorMode::Add) {
    const platform::ListView& list = zoneList_.list;
    const std::pair<const platform::Control*, std::pair<int, const char*>> duplicates[] = {
        {&f.accPort, {ZoneListPage::kAccPort, "该区的ACC端口已经分配，请修改为其它端口。"}},
        {&f.msgPort, {ZoneListPage::kMsgPort, "该区的MSG端口已经分配，请修改为其它端口。"}},
        {&f.zoneNumber, {ZoneListPage::kZoneNumber, "该区的ServerID已经分配，请修改为其它ServerID。"}},
        {&f.dir, {ZoneListPage::kDir, "该区所在目录已经分配，请选择其它分区。"}}};
    // Cells are compared as exact text with every row, and the first clash found is the one
    // reported.
    for (int row = 0; row < list.RowCount(); ++row) {
      for (const auto& [control, check] : duplicates) {
        if (list.Cell(row, check.first) == control->Text()) {
          ShowError(check.second);
          return false;
        }
      }
    }
  }
  return true;
}

void ZoneEditor::Save() {
  if (!CheckFields()) return;
  Fields& f = *fields_;
  const std::string zoneNumber = f.zoneNumber.Text();
  // The list's current section becomes the saved number before the list is refreshed below.
  zoneList_.SetCurrentSection(zoneNumber);
  ZoneRecord record;
  // Each member pointer copies the matching control's text into the record.
  for (const TextField& text : TextFields()) record.*(text.field) = text.control->Text();
  record.appMonitor = f.appMonitor.Checked() ? "1" : "0";
  record.enabledDouble = f.enabledDouble.Checked() ? "1" : "0";
  // As in SaveZone, RunGateIcoIndex is always the zone number.
  record.runGateIcoIndex = zoneNumber;
  ZoneRegistry(console_.settings.serverRoot).WriteZoneRecord(zoneNumber, record);

  // CheckFields made sure the directory name gives a path.
  const std::string directory = *ZoneDirectoryPath(console_.settings.serverRoot, record.dir);
  if (!DirectoryExists(directory)) CreateDirectoryPath(directory);
  // The callback may be empty and is called only in modify mode.
  if (mode_ == ZoneEditorMode::Modify && writeZoneConfig_) writeZoneConfig_();
  zoneList_.RefreshZoneList();
  console_.windows.ShowMessage({"操作成功", "", platform::MessageForm::Information}, window_.get());
  // Closing the window lets Run return.
  window_->Close();
}

}  // namespace velkarn
