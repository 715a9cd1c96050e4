/*
 * Lays out the patch list editor and the patch builder and wires their buttons to the patch list
 * and patch builder operations, each given a WindowOperationHost for its message boxes. Page text
 * flows through ShowData: loading and browsing fill the boxes from a PatchPageData, and the list
 * path it shows becomes the one "保存" writes to. A build reads the source path, the settings and
 * the checked version radio at click time and runs only when buildGate_ gives it a turn.
 */
#include "gui/patch_page.h"

#include "clienttools/patch_builder.h"
#include "gui/window_operation_host.h"

namespace velkarn {
namespace {

// The radio's name and caption come from the patch version named `name`, and all three radios get
// the same group name "补丁制作控制台".
platform::RadioButton& AddVersionRadio(platform::GroupBox& group, std::string_view name, platform::Rect bounds) {
  const PatchVersion version = *FindPatchVersion(name);
  return group.AddRadioButton(
      {{std::string(version.radioName), std::string(version.caption), bounds}, "补丁制作控制台"});
}

// A text box with its label to the left.
platform::TextBox& AddLabelledBox(platform::Container& page, const platform::ControlArgs& label,
                                  const platform::TextBoxArgs& box) {
  page.AddLabel(label);
  return page.AddTextBox(box);
}

}  // namespace

// The controls are built from the `links` parameter because links_ is initialised last; the click
// handlers use links_, which is set by the time any click can arrive.
PatchPage::PatchPage(PatchPageLinks links)
    : listGroup(links.listPage.AddGroupBox({"列表编辑", "列表编辑", {6, 6, 700, 288}})),
      listPathBox(AddLabelledBox(listGroup, {"标签_列表路径", "列表路径：", {12, 26, 70, 22}},
                                 {{"补丁路径_局", "", {84, 24, 452, 24}}})),
      listBrowse(listGroup.AddButton({"按钮6", "浏览", {544, 22, 70, 28}})),
      listSave(listGroup.AddButton({"保存_补丁文本", "保存", {620, 22, 70, 28}})),
      listContent(listGroup.AddTextBox({{"编辑框_补丁内容", "", {12, 58, 678, 220}}, /*multiline=*/true})),
      sourcePathBox(AddLabelledBox(links.buildPage, {"标签_原补丁路径", "原补丁路径：", {16, 18, 84, 22}},
                                   {{"补丁路径_局1", "", {102, 16, 514, 24}}})),
      sourceBrowse(links.buildPage.AddButton({"按钮8", "浏览", {626, 14, 76, 28}})),
      versionGroup(links.buildPage.AddGroupBox({"补丁制作控制台", "补丁制作控制台", {10, 52, 692, 62}})),
      radio898(AddVersionRadio(versionGroup, "898", {14, 26, 180, 24})),
      radio345(AddVersionRadio(versionGroup, "345", {202, 26, 270, 24})),
      radio164X(AddVersionRadio(versionGroup, "164X", {482, 26, 200, 24})),
      buildButton(links.buildPage.AddButton({"按钮7", "制 作 补 丁 启  动", {246, 124, 220, 34}})),
      monitor(AddLabelledBox(links.buildPage, {"标签_补丁制作监控", "补丁制作监控：", {16, 170, 110, 22}},
                             {{"监控1", "", {16, 194, 686, 160}}, /*multiline=*/true, false, /*readOnly=*/true})),
      progress(links.buildPage.AddProgressBar({"进度条1", "", {16, 364, 686, 22}})),
      links_(std::move(links)) {
  // Cancelling the folder dialog empties the path and content boxes, and BrowsePatchList is still
  // called with the empty choice.
  listBrowse.onClick = [this] {
    WindowOperationHost host(links_.windows, &links_.mainWindow);
    const auto chosen = links_.windows.ChooseFolder("请选择txt文本文件！", /*includeFiles=*/true, &links_.mainWindow);
    listPathBox.SetText(chosen.value_or(""));
    listContent.SetText("");
    ShowData(BrowsePatchList(links_.settings.Layout(), chosen, host));
  };
  // Saves to the path last shown by ShowData, not to whatever has been typed into the path box
  // since.
  listSave.onClick = [this] {
    WindowOperationHost host(links_.windows, &links_.mainWindow);
    SavePatchList(currentListPath_, listContent.Text(), host);
  };
  sourceBrowse.onClick = [this] {
    WindowOperationHost host(links_.windows, &links_.mainWindow);
    const auto chosen =
        links_.windows.ChooseFileToOpen({"选择原补丁", "", "原补丁(*.zip)", "*.zip", ""}, &links_.mainWindow);
    // The source box changes only when BrowseSourcePatch hands back a path.
    if (const auto path = BrowseSourcePatch(links_.settings.Layout(), chosen, host)) sourcePathBox.SetText(*path);
  };
  buildButton.onClick = [this] { BuildSelectedPatch(); };
}

void PatchPage::ShowPatchPage() {
  links_.mainPages.SelectPage(kPatchMainPageIndex);
  LoadPatchPage();
}

void PatchPage::LoadPatchPage() { ShowData(velkarn::LoadPatchPage(links_.settings.Layout())); }

void PatchPage::ShowData(const PatchPageData& data) {
  listPathBox.SetText(data.listPath);
  sourcePathBox.SetText(data.sourcePatchPath);
  // Read back from the box so that the path saved to is exactly the text shown.
  currentListPath_ = listPathBox.Text();
  listContent.SetText(data.listContent);
}

void PatchPage::BuildSelectedPatch() {
  WindowOperationHost host(links_.windows, &links_.mainWindow, &monitor, &progress);
  const auto turn = buildGate_.TryTake();
  if (!turn) {
    host.Tell({kPatchBuildRunningText, "提示", NoticeKind::Error});
    return;
  }
  // version stays empty unless one of the radios is checked.
  PatchBuildInputs inputs{links_.settings.Layout(), std::nullopt, sourcePathBox.Text(),
                          links_.settings.manifestAddress, links_.settings.manifestPublicKey,
                          links_.settings.rarProgramPath};
  // Must list the radios in the order of PatchVersions(), since the index picks the version.
  const platform::RadioButton* radios[] = {&radio898, &radio345, &radio164X};
  for (std::size_t i = 0; i < PatchVersions().size(); ++i) {
    if (radios[i]->Checked()) {
      inputs.version = PatchVersions()[i];
      break;
    }
  }
  BuildPatch(inputs, host);
}

}  // namespace velkarn
