// Process entry of Velkarn.exe, the composition root: it makes the real window system,
// builds the main window and its pages, wires the subsystems together and runs the
// window's event loop until the operator closes the main window.

#include "gui/action_history_window.h"
#include "gui/address_change_action.h"
#include "gui/console_shell.h"
#include "gui/page_zone_config_options.h"
#include "update/product_version.h"
#include "gui/patch_page.h"
#include "gui/tool_buttons.h"
#include "gui/deployment_page.h"
#include "net/echo_page.h"
#include "net/notifier.h"
#include "operations/action_record_file.h"
#include "platform/processes.h"
#include "gui/schedule_page.h"
#include "gui/schedule_runner_panel.h"
#include "gui/service_page.h"
#include "gui/zone_watch_panel.h"
#include "platform/win32/win32_window_system.h"
#include "gui/self_update.h"
#include "util/path_text.h"
#include "gui/consistency_report.h"
#include "gui/zone_editor.h"
#include "zones/zone_listing.h"
#include "gui/zone_list_page.h"
#include "gui/zone_menu_actions.h"

// The Windows entry point of a GUI program (-municode), declared without <windows.h>.
extern "C" int __stdcall wWinMain(void*, void*, wchar_t*, int) {
  using namespace velkarn;
  // Every object below borrows *windows. It is declared first, so it is destroyed last.
  auto windows = platform::MakeWin32WindowSystem();
  std::string programDirectory = TextUpToLastSeparator(platform::CurrentProgramPath());
  // This drops the separator left at the end of the cut text, so later joins add "\\" themselves,
  // as checkVersion does.
  if (!programDirectory.empty()) programDirectory.pop_back();
  // This is set up before any page exists that could record an action.
  ConfigureActionRecord(programDirectory, "console");

  Console console{*windows, programDirectory};
  MainWindow mainWindow(*windows);
  SettingsPage settingsPage(console, mainWindow);
  // The hooks are assigned after the objects they call are built. Each lambda captures locals by
  // reference, and those live until wWinMain returns.
  console.hooks.openWithShell = [](const std::string& address) { platform::OpenWithShell(address); };
  console.hooks.detectExternalAddress = [&] { return DetectExternalAddress(console.settings.addressEchoUrl); };
  ZoneListPage zoneList({*windows, mainWindow.Window(), mainWindow.ConsolePage(), console.settings,
                         console.busyZones, [&] { settingsPage.LoadSettingsPage(); },
                         [&](bool visible) { mainWindow.ShowToolButtons(visible); },
                         console.hooks.openWithShell});
  // This can only be set once zoneList exists, because the lambda refers to it.
  console.hooks.refreshZoneList = [&] { zoneList.RefreshZoneList(); };
  PageZoneConfigOptions configOptions(settingsPage, zoneList);
  ServicePage services({*windows, mainWindow.Window(), mainWindow.ConsolePage(), mainWindow.sitePages.Page(0), zoneList,
                        console.settings, mainWindow.installDirectoryBox, [&] {
                          // The interval boxes are read each time a start asks for them, so the
                          // operator's edits apply without a restart.
                          return StartIntervals{settingsPage.programInterval.Text(), settingsPage.zoneInterval.Text()};
                        }});
  console.hooks.refreshMySqlStatus = [&] { services.RefreshMySql(); };
  ZoneWatchPanel zoneWatch({*windows, mainWindow.Window(), zoneList, services, console.settings, programDirectory});
  // The operator's stops leave a watched zone stopped.
  services.beforeZoneStop = [&](const std::string& section) { zoneWatch.Disarm(section); };
  // The schedules' runs read the settings at each run and disarm the watch as the
  // operator's stops do.
  const auto scheduleRunLinks = [&] {
    // A fresh set of links is built at every call, so each schedule run sees the settings as they
    // stand at that moment.
    return ScheduleRunLinks{console.settings.Layout(),
                            ZoneReadiness{ZoneReadySecondsFrom(console.settings.zoneReadySeconds), LoopbackPortProbe()},
                            [&](const std::string& section) { zoneWatch.Disarm(section); },
                            ZoneStopSecondsFrom(console.settings.zoneStopSeconds)};
  };
  SchedulePage schedules({*windows, mainWindow.Window(), mainWindow.SchedulesPage(), programDirectory,
                          services.ProcessGate(), scheduleRunLinks, CurrentScheduleMinute});
  // The schedule page and its runner share the services' process gate with the service page.
  ScheduleRunnerPanel scheduleRunner({*windows, mainWindow.Window(), schedules, services.ProcessGate(),
                                      programDirectory, scheduleRunLinks, CurrentScheduleMinute});
  DeploymentPage deployment({*windows, mainWindow.Window(), mainWindow.ConsolePage(), mainWindow.deployMenu, zoneList,
                             console.settings, console.busyZones, configOptions,
                             [&](SharedServer server, bool running) { services.ShowSharedServer(server, running); },
                             &services.mySqlGroup});
  // What the zone list's context menu does, item by item.
  zoneList.AddMenuActions(ServiceMenuActions(services));
  zoneList.AddMenuActions(DeploymentMenuActions(deployment));
  zoneList.AddMenuActions(ZoneWatchMenuActions(zoneWatch));
  // An editor is built for each menu choice and lives only while Run lasts. Its save callback
  // tells the zone list which section changed.
  zoneList.AddMenuActions(ZoneEditorMenuActions([&](ZoneEditorMode mode, const CurrentZone& zone) {
    ZoneEditor editor({*windows, mainWindow.Window(), console.settings, console.busyZones, configOptions}, mode,
                      zone.Target(), [&](const std::string& section) { zoneList.ZoneSaved(section); });
    editor.Run();
  }));
  // These keep a shown report or history window alive after the menu action returns. Showing it
  // again destroys the previous window.
  std::unique_ptr<platform::Window> consistencyReport;
  std::unique_ptr<platform::Window> actionHistory;
  zoneList.AddMenuActions(
      {{kCheckZonesItem,
        [&](const CurrentZone&) {
          consistencyReport = ShowConsistencyReport(*windows, mainWindow.Window(), console.settings.Layout());
        }},
       {kActionHistoryItem,
        [&](const CurrentZone&) { actionHistory = ShowActionHistory(*windows, mainWindow.Window(), programDirectory); }},
       {kChangeAddressItem, [&](const CurrentZone&) {
          RunAddressChange(console, settingsPage, zoneList, configOptions, mainWindow.Window());
        }}});
  // The server list lives for the whole run; the tool buttons open its editor.
  ServerList serverList;
  // The zone listing and the two address boxes are read each time the server list's editor asks.
  const auto registryForServerList = [&] {
    return RegistryForServerList{ListZones(console.settings.Layout()),
                                 {settingsPage.address1.Text(), settingsPage.address2.Text()}};
  };
  ToolButtons tools({*windows, mainWindow.Window(), mainWindow.gmToolButton, mainWindow.generatorButton,
                     mainWindow.hotUpdateButton, mainWindow.serverListButton, zoneList, console.settings, serverList,
                     registryForServerList, console.hooks.openWithShell, [] { platform::EndThisProgramNow(0); }});
  // The version check runs before the settings are read: it reads the two it needs from
  // the settings file without writing it.
  SelfUpdate selfUpdate({*windows, &mainWindow.Window(), platform::CurrentProgramPath(), std::string(kVersionText),
                         [] { platform::EndThisProgramNow(0); }});
  console.hooks.checkVersion = [&] {
    // The settings file is read again at each check rather than taken from console.settings.
    const NamedSettings settings =
        ReadNamedSettingsFile(console.programDirectory + "\\" + kNamedSettingsFileName);
    selfUpdate.CheckForUpdate(settings.updateServiceAddress, settings.manifestPublicKey);
  };
  ConsoleShell shell(console, mainWindow, settingsPage);
  PatchPage patchPage({*windows, mainWindow.Window(), mainWindow.pages, mainWindow.sitePages.Page(0),
                       mainWindow.sitePages.Page(1), console.settings});
  mainWindow.patchButton.onClick = [&] { patchPage.ShowPatchPage(); };

  // The window is shown before the startup runs, so the startup has a visible owner window.
  mainWindow.Window().Show();
  // A startup that isn't Ready ends the process with 1. In that case the notifications, zone
  // watch, schedule runner and event loop are never started.
  if (shell.RunStartup() != StartupOutcome::Ready) return 1;
  // The notifications, watch and schedule runner start only after a Ready startup, using the
  // settings as they stand then.
  ConfigureNotifications(console.settings.notifyUrl, NotifyFormatFrom(console.settings.notifyFormat));
  zoneWatch.Begin();
  scheduleRunner.Begin();
  // This blocks until the main window closes, so every object above stays alive while events are
  // handled.
  windows->RunEventLoop(mainWindow.Window());
  return 0;
}
