/*
 * Builds the zone editor's window and controls, fills them from a new record or, in modify mode,
 * from the zone's registry section, and turns them back into a record on save. A table of text
 * fields ties each section key to a record member and a control. Reading the registry, showing a
 * record and reading the controls all walk that same table. Save holds the zone in the busy set,
 * hands the record to the zone save operation with a host over this window, and reports the
 * written section to the owner.
 */
#include "gui/zone_editor.h"

#include "gui/window_operation_host.h"
#include "util/file_utils.h"
#include "zones/new_zone_record.h"
#include "zones/zone_directory.h"
#include "zones/zone_listing.h"
#include "zones/zone_registry.h"
#include "zones/zone_rules.h"

namespace velkarn {

// The editor's controls, laid out when the window is made.
struct ZoneEditor::Fields {
  // Creates the three groups, then the rows inside them, in the member initializer list.
  explicit Fields(platform::Window& window);

  // The groups must stay declared before the controls: members are initialized in declaration
  // order, and each control is added to a group that must already exist.
  platform::GroupBox& serverGroup;
  platform::GroupBox& databaseGroup;
  platform::GroupBox& pathGroup;
  platform::TextBox& serverName;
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

// Rows start 20 pixels inside a group and are 26 apart; for example, row 2 puts its box at y 72
// and its label at y 75.
constexpr int kRowHeight = 26;

platform::TextBox& Row(platform::Container& group, const char* label, int row, int boxWidth = 130,
                       bool password = false) {
  const int y = 20 + row * kRowHeight;
  // The label's control name is the label text with the prefix "标签_", and the text box takes the
  // bare label text as its name.
  group.AddLabel({std::string("标签_") + label, label, {10, y + 3, 80, 20}});
  return group.AddTextBox({{label, "", {92, y, boxWidth, 22}}, false, password});
}

platform::ComboBox& DirRow(platform::Container& group) {
  // The directory choice occupies row 1 of the server group, at y 46 like a Row of index 1.
  group.AddLabel({"标签_区服目录：", "区服目录：", {10, 20 + kRowHeight + 3, 80, 20}});
  return group.AddComboBox({"区服目录：", "", {92, 20 + kRowHeight, 130, 22}});
}

platform::Button& BrowseButton(platform::Container& group, const char* name, int row) {
  // A browse button sits 4 pixels above its row's box (y 16 + row × 26), which centres the
  // 24-pixel button on the 22-pixel box.
  return group.AddButton({name, "浏览", {380, 16 + row * kRowHeight, 50, 24}});
}

}  // namespace

// The "一键" button shares row 2 with the zone-number box, whose width is narrowed to 86 (x 92 to
// 178), and sits at x 182 one pixel higher.
ZoneEditor::Fields::Fields(platform::Window& window)
    : serverGroup(window.AddGroupBox({"服务器", "服务器", {8, 6, 254, 184}})),
      databaseGroup(window.AddGroupBox({"数据库配置", "数据库配置", {268, 6, 254, 184}})),
      pathGroup(window.AddGroupBox({"路径", "路径", {8, 194, 514, 96}})),
      serverName(Row(serverGroup, "服务器名：", 0)),
      dir(DirRow(serverGroup)),
      zoneNumber(Row(serverGroup, "区    号：", 2, 86)),
      autoFill(serverGroup.AddButton({"一键", "一键", {182, 20 + 2 * kRowHeight - 1, 48, 24}})),
      accPort(Row(serverGroup, "ACC端 口：", 3)),
      msgPort(Row(serverGroup, "MSG端 口：", 4)),
      pointPort(Row(serverGroup, "内部端口：", 5)),
      sqlIp(Row(databaseGroup, "MYSQL IP：", 0)),
      sqlPort(Row(databaseGroup, "端口：", 1)),
      sqlUser(Row(databaseGroup, "用 户 名：", 2)),
      sqlPass(Row(databaseGroup, "密码：", 3, 130, true)),
      sqlName(Row(databaseGroup, "数据库名：", 4)),
      accPath(Row(pathGroup, "ACC路径：", 0, 284)),
      browseAcc(BrowseButton(pathGroup, "浏览_ACC", 0)),
      msgPath(Row(pathGroup, "MSG路径：", 1, 284)),
      browseMsg(BrowseButton(pathGroup, "浏览_MSG", 1)),
      npcPath(Row(pathGroup, "NPC路径：", 2, 284)),
      browseNpc(BrowseButton(pathGroup, "浏览_NPC", 2)),
      appMonitor(pathGroup.AddCheckBox({{"开启监控", "开启监控", {436, 18, 74, 22}}, false})),
      enabledDouble(pathGroup.AddCheckBox({{"启用双线", "启用双线", {436, 44, 74, 22}}, false})),
      save(window.AddButton({"按钮_保存", "增  加", {344, 294, 84, 26}})),
      close(window.AddButton({"关   闭", "关   闭", {436, 294, 84, 26}})) {
  // The hint label is placed left of the save and close buttons, on the window's bottom line.
  window.AddLabel({"标签_提示", "提示：其它相关信息，请去ACC或MSG上配置。", {10, 298, 320, 20}});
}

ZoneEditor::ZoneEditor(ZoneEditorLinks links, ZoneEditorMode mode, ZoneTarget current,
                       std::function<void(const std::string& section)> saved)
    : links_(links),
      mode_(mode),
      current_(std::move(current)),
      saved_(std::move(saved)),
      // 536 × 347 is the area inside the frame: the buttons sit at its bottom edge.
      window_(links.windows.MakeWindow({"增加区服", "增加区服", 536, 347, false, false, true}, &links.owner)),
      fields_(std::make_unique<Fields>(*window_)) {
  Fields& f = *fields_;
  // Every control first shows the new-record defaults; modify mode then overwrites the text fields
  // from the registry.
  ShowRecord(NewZoneRecord(links_.settings.defaultDatabasePassword));
  const std::string gameServer = links_.settings.Layout().GameServerFolder();
  // The directory list offers only those subdirectories of the game-server folder that
  // ZoneFolderNames keeps.
  for (const std::string& name : ZoneFolderNames(SubdirectoryNames(gameServer + "\\"))) {
    f.dir.AddItem(name);
  }
  if (mode_ == ZoneEditorMode::Modify) FillForModify();

  // Choosing a directory refills the three program paths from the server root and that directory.
  f.dir.onChoose = [this](int index) { SetZonePaths(fields_->dir.Items()[static_cast<std::size_t>(index)]); };
  f.autoFill.onClick = [this] { AutoFill(); };
  f.browseAcc.onClick = [this] { Browse(fields_->accPath, "请选择AccServer程序"); };
  f.browseMsg.onClick = [this] { Browse(fields_->msgPath, "请选择MSGServer程序"); };
  f.browseNpc.onClick = [this] { Browse(fields_->npcPath, "请选择NpcServer程序"); };
  f.save.onClick = [this] { Save(); };
  // While a save runs, the close button and the window's own close request are both refused.
  f.close.onClick = [this] {
    if (!saving_) window_->Close();
  };
  window_->onCloseRequest = [this] { return !saving_; };
}

ZoneEditor::~ZoneEditor() = default;

void ZoneEditor::Run() { links_.windows.RunModal(*window_); }

void ZoneEditor::FillForModify() {
  Fields& f = *fields_;
  window_->SetCaption("修改区服信息");
  f.autoFill.SetEnabled(false);
  f.save.SetText("修    改");
  // The zone number names the section being modified, so it is shown but cannot be edited.
  f.zoneNumber.SetEnabled(false);
  const std::string& section = current_.section;
  f.zoneNumber.SetText(section);
  const ProfileSnapshot registry = ZoneRegistry(links_.settings.Layout()).Snapshot();
  // Each text field takes the snapshot's value for its key in that section.
  for (const TextField& text : TextFields()) text.control->SetText(registry.Value(section, text.key));
}

std::vector<ZoneEditor::TextField> ZoneEditor::TextFields() const {
  // The table is built on each call and points at this editor's controls, so it is valid only
  // while fields_ exists.
  Fields& f = *fields_;
  // "Dir" is paired with the combo box, whose text is read and set as a text box's would be.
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
  const ZoneProgramPaths paths = ZoneProgramPathsFor(links_.settings.serverRoot, dir);
  fields_->accPath.SetText(paths.accServer);
  fields_->msgPath.SetText(paths.msgServer);
  fields_->npcPath.SetText(paths.npcServer);
}

void ZoneEditor::AutoFill() {
  Fields& f = *fields_;
  // The proposal is based on the zones the layout lists now, and its directory also fills the
  // program paths.
  const ZoneProposal next = ProposeNextZone(ListZones(links_.settings.Layout()));
  f.zoneNumber.SetText(next.zoneNumber);
  f.dir.SetText(next.dir);
  f.accPort.SetText(next.accPort);
  f.msgPort.SetText(next.msgPort);
  f.pointPort.SetText(next.pointPort);
  f.sqlName.SetText(next.sqlDbName);
  SetZonePaths(next.dir);
}

void ZoneEditor::Browse(platform::TextBox& box, const char* title) {
  // A cancelled choice gives no value, which clears the box.
  box.SetText(links_.windows.ChooseFolder(title, true, window_.get()).value_or(std::string()));
}

void ZoneEditor::ShowRecord(const ZoneRecord& record) {
  for (const TextField& text : TextFields()) text.control->SetText(record.*(text.field));
  // Only the text "1" checks a box; any other value leaves it unchecked.
  fields_->appMonitor.SetChecked(record.appMonitor == "1");
  fields_->enabledDouble.SetChecked(record.enabledDouble == "1");
}

ZoneRecord ZoneEditor::RecordFromFields() const {
  ZoneRecord record;
  for (const TextField& text : TextFields()) record.*(text.field) = text.control->Text();
  // The boxes are written back as "1" or "0", the form ShowRecord reads.
  record.appMonitor = fields_->appMonitor.Checked() ? "1" : "0";
  record.enabledDouble = fields_->enabledDouble.Checked() ? "1" : "0";
  return record;
}

void ZoneEditor::Save() {
  // Ignores a click that arrives while a save's pauses are letting events through.
  if (saving_) return;
  WindowOperationHost host(links_.windows, window_.get());
  const std::string zoneNumber = fields_->zoneNumber.Text();
  // The zone number is held before anything is written, so a zone another operation is working on
  // gets an error notice instead.
  auto hold = links_.busyZones.TryHold(zoneNumber);
  if (!hold) {
    host.Tell({kZoneBusyText, "错误", NoticeKind::Error});
    return;
  }
  saving_ = true;
  const ZoneSaveRequest request{mode_, zoneNumber, RecordFromFields(), current_.dir};
  FixedZoneConfigOptions options = links_.configOptions();
  const OperationResult result = SaveZone(links_.settings.Layout(), request, options, host);
  // Cleared before the outcome is examined, so the window can be closed after any result.
  saving_ = false;
  if (result.outcome == OperationOutcome::Refused) return;
  // The section was written: the saved zone is the current one and the list shows it.
  if (saved_) saved_(zoneNumber);
  // A save that wrote the section but did not finish gets no success notice and leaves the window
  // open.
  if (!result.IsDone()) return;
  host.Tell({"操作成功", "", NoticeKind::Information});
  window_->Close();
}

}  // namespace velkarn
