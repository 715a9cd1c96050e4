/*
 * Wires the four buttons to their actions when constructed. The GM tool and hot-update tool go
 * through RunTool, which admits one tool operation at a time through the gate and gives it a host
 * whose lines go to the zone list's notes box. The generator and server-list buttons act directly.
 */
#include "gui/tool_buttons.h"

#include "clienttools/tool_operations.h"
#include "gui/window_operation_host.h"
#include "gui/zone_list_notes_host.h"
#include "platform/processes.h"

namespace velkarn {

ToolButtons::ToolButtons(ToolButtonsLinks links) : links_(std::move(links)) {
  links_.gmTool.onClick = [this] {
    RunTool([this](const ToolLinks& tool, OperationHost& host) {
      // The layout is read when the button is clicked, so a layout changed after construction
      // still decides the package mark.
      OpenGmTool(GmToolPackageMark(links_.settings.Layout()), tool, host);
    });
  };
  links_.generator.onClick = [this] { OpenGenerator(links_.settings.officialSiteAddress, links_.openWithShell); };
  links_.hotUpdate.onClick = [this] {
    RunTool([](const ToolLinks& tool, OperationHost& host) { OpenHotUpdateTool(tool, host); });
  };
  links_.serverList.onClick = [this] { OpenServerListEditor(); };
}

void ToolButtons::OpenServerListEditor() {
  // Only an editor that is missing or closed is replaced; an open one is just shown again with its
  // current contents.
  if (!editor_ || !editor_->IsOpen()) {
    editor_ = std::make_unique<ServerListEditor>(links_.windows, &links_.mainWindow, links_.list,
                                                 links_.serverListRegistry);
  }
  editor_->Show();
}

ToolLinks ToolButtons::Links() {
  ToolLinks tool;
  tool.layout = links_.settings.Layout();
  tool.manifestAddress = links_.settings.manifestAddress;
  tool.manifestPublicKey = links_.settings.manifestPublicKey;
  // The ToolLinks are built anew for each run, so each operation gets the settings as they are at
  // that moment.
  tool.shellOpen = [](const std::string& file) { return platform::ShellStart(file, "", "open"); };
  tool.startProgram = [](const std::string& program) { return platform::StartProgram(program, "", "").has_value(); };
  return tool;
}

void ToolButtons::RunTool(const std::function<void(const ToolLinks&, OperationHost&)>& operation) {
  // The turn lives until this method returns, so clicks that arrive during the operation's pauses
  // find the gate taken and do nothing.
  const auto turn = gate_.TryTake();
  if (!turn) return;
  WindowOperationHost windowHost(links_.windows, &links_.mainWindow, &links_.zoneList.Notes());
  // Replaces the host's default program end with the one the console supplies.
  windowHost.endProgram = links_.endProgram;
  ZoneListNotesHost host(windowHost, links_.zoneList);
  operation(Links(), host);
}

}  // namespace velkarn
