/*
 * Builds the settings page's controls into two group boxes and connects the save button and the
 * two network mode radio buttons. LoadSettingsPage fills the controls from the settings file;
 * SaveSettings writes the start intervals and the network settings, reports each outcome and, only
 * when both succeeded, refreshes the zone list.
 */
#include "gui/settings_page.h"

#include "gui/window_operation_host.h"
#include "settings/network_settings.h"

namespace velkarn {
namespace {

constexpr const char* kAddressGroup = "外网IP设置";
constexpr const char* kIntervalGroup = "启动所有区服务器-延时配置(秒)";

// The group of that name on the page, made the first time it is asked for.
platform::GroupBox& Group(platform::Container& page, const char* name) {
  // An existing group is reused, so every row asking for the same name lands in one box.
  if (auto* group = page.Find<platform::GroupBox>(name)) return *group;
  // The address group gets the tall rectangle at the top; any other name gets the row at y 184.
  const platform::Rect bounds =
      std::string_view(name) == kAddressGroup ? platform::Rect{12, 12, 680, 160}
                                              : platform::Rect{12, 184, 680, 78};
  return page.AddGroupBox({name, name, bounds});
}

platform::IpAddressBox& AddressRow(platform::Container& page, const char* label, int y,
                                   const char* initial) {
  auto& group = Group(page, kAddressGroup);
  // The label sits 3 pixels below its box's top; for y 58 the label is at 61 and the box at 58.
  group.AddLabel({std::string("标签_") + label, label, {20, y + 3, 110, 22}});
  return group.AddIpAddressBox({label, initial, {134, y, 160, 24}});
}

platform::TextBox& IntervalBox(platform::Container& page, const char* label, int x,
                               const char* initial) {
  auto& group = Group(page, kIntervalGroup);
  group.AddLabel({std::string("标签_") + label, label, {x, 33, 100, 22}});
  // The box is placed 104 pixels right of its label: x 20 puts it at 124, x 260 at 364.
  return group.AddTextBox({{label, initial, {x + 104, 30, 60, 24}}});
}

}  // namespace

SettingsPage::SettingsPage(Console& console, MainWindow& window)
    : address1(AddressRow(window.SettingsPage(), "服务器外网IP1：", 58, "")),
      address2(AddressRow(window.SettingsPage(), "服务器外网IP2：", 92, "0.0.0.0")),
      wideNetwork(Group(window.SettingsPage(), kAddressGroup)
                      .AddRadioButton({{"外网", "外网", {20, 24, 80, 24}}, "network", true})),
      singleMachine(Group(window.SettingsPage(), kAddressGroup)
                        .AddRadioButton({{"单机", "单机", {110, 24, 80, 24}}, "network", false})),
      programInterval(IntervalBox(window.SettingsPage(), "程序启动间隔：", 20, "10")),
      zoneInterval(IntervalBox(window.SettingsPage(), "分区启动间隔：", 260, "20")),
      saveButton(window.SettingsPage().AddButton(
          {"保存配置（务必先设置再部署）", "保存配置（务必先设置再部署）", {12, 278, 280, 34}})),
      console_(console),
      window_(window) {
  Group(window.SettingsPage(), kAddressGroup)
      .AddLabel({"标签_提示", "外网IP获取后请点击保存配置！使用盾的选择单机、自己填写IP即可！（填写到外网IP1）",
                 {20, 128, 640, 22}});
  saveButton.onClick = [this] { SaveSettings(); };
  // Choosing "外网" puts the address given by the detection hook into IP1, and choosing "单机" puts
  // the loopback address there.
  wideNetwork.onClick = [this] { address1.SetText(CallHook(console_.hooks.detectExternalAddress)); };
  singleMachine.onClick = [this] { address1.SetText("127.0.0.1"); };
}

void SettingsPage::LoadSettingsPage() {
  const NetworkSettings stored = ReadNetworkSettings(console_.settingsFilePath);
  // The address boxes show the values with defaults filled in, while the radio buttons follow only
  // what was stored.
  const NetworkSettings shown = WithAddressDefaults(stored, console_.externalAddress);
  address1.SetText(shown.address1);
  address2.SetText(shown.address2);
  // Selecting one radio button of the group clears the other, so "单机" wins when both
  // keys read "真"; with neither, "外网" is selected.
  wideNetwork.SetChecked(stored.wideNetwork && !stored.singleMachine);
  singleMachine.SetChecked(stored.singleMachine);
  if (!stored.wideNetwork && !stored.singleMachine) wideNetwork.SetChecked(true);
}

void SettingsPage::SaveSettings() {
  // The console page is brought forward first, so the result boxes appear over it.
  window_.serverPages.SelectPage(MainWindow::kConsolePage);
  WindowOperationHost host(console_.windows, &window_.Window());
  const StartIntervals intervals{programInterval.Text(), zoneInterval.Text()};
  // Both files are written whatever the other gives.
  const OperationResult intervalsSaved = SaveStartIntervals(console_.settings.Layout(), intervals);
  const OperationResult networkSaved = SaveNetworkSettings(
      console_.settingsFilePath, {address1.Text(), address2.Text(), wideNetwork.Checked(), singleMachine.Checked()});
  // The console keeps the new intervals even when a write failed.
  console_.startIntervals = intervals;
  // Each failed write is reported on its own with "保存失败".
  for (const OperationResult* result : {&intervalsSaved, &networkSaved}) Report(host, *result, "保存失败");
  // The success box and the zone list refresh come only when both files were written.
  if (!intervalsSaved.IsDone() || !networkSaved.IsDone()) return;
  host.Tell({"保存成功", "", NoticeKind::Plain});
  CallHook(console_.hooks.refreshZoneList);
}

}  // namespace velkarn
