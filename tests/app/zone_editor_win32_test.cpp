// The zone editor on real windows: its controls lie inside the area the frame leaves,
// whatever caption and border the system draws.

#include <gtest/gtest.h>

#include "gui/console_shell.h"
#include "gui/page_zone_config_options.h"
#include "platform/win32/win32_window_system.h"
#include "support/scratch_directory.h"
#include "win32_test_support.h"
#include "gui/zone_editor.h"

namespace velkarn {
namespace {

using platform::win32::testing::ClassName;
using platform::win32::testing::WhenWindowAppears;
using platform::win32::testing::WideText;

// Run blocks until the editor closes, so all measuring happens in the watcher's callback while the
// Add-mode editor is open.
TEST(ZoneEditorOnWin32, EveryControlLiesInsideTheFrame) {
  testing::ScratchDirectory scratch("win32-zone-editor");
  auto windows = platform::MakeWin32WindowSystem();
  Console console{*windows, scratch.Path()};
  console.settings.serverRoot = scratch / "VARazore";
  MainWindow mainWindow(*windows);
  SettingsPage settingsPage(console, mainWindow);
  ZoneListPage zoneList({*windows, mainWindow.Window(), mainWindow.ConsolePage(), console.settings,
                         console.busyZones, nullptr, nullptr, nullptr});
  PageZoneConfigOptions options(settingsPage, zoneList);
  mainWindow.Window().Show();

  RECT client{};
  std::vector<std::string> outside;
  int children = 0;
  // The watcher looks for a "VelkarnWindow" captioned 增加区服. It maps each child's screen rectangle
  // into the editor's client coordinates and records the class of any that stick out.
  WhenWindowAppears editorOpen(
      L"VelkarnWindow",
      [&](HWND editor) {
        GetClientRect(editor, &client);
        for (HWND child = GetWindow(editor, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
          ++children;
          RECT place{};
          GetWindowRect(child, &place);
          MapWindowPoints(nullptr, editor, reinterpret_cast<POINT*>(&place), 2);
          if (place.left < 0 || place.top < 0 || place.right > client.right || place.bottom > client.bottom) {
            outside.push_back(ClassName(child));
          }
        }
        // The close is posted, so the editor's own loop handles it after the callback returns, and
        // Run then ends.
        PostMessageW(editor, WM_CLOSE, 0, 0);
      },
      [](HWND window) { return WideText(window) == L"增加区服"; });
  ZoneEditor editor({*windows, mainWindow.Window(), console.settings, console.busyZones, options},
                    ZoneEditorMode::Add, {}, nullptr);
  editor.Run();

  // Checking Acted keeps the later checks from passing vacuously if the editor window was never
  // seen.
  EXPECT_TRUE(editorOpen.Acted());
  // The client area must be exactly 536 by 347, whatever frame the system adds.
  EXPECT_EQ(client.right, 536);
  EXPECT_EQ(client.bottom, 347);
  // More than five children shows that real controls, not an empty window, were measured.
  EXPECT_GT(children, 5);
  EXPECT_EQ(outside, std::vector<std::string>{});
  mainWindow.Window().Close();
}

}  // namespace
}  // namespace velkarn
