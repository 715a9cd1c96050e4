// Stands in for the running console in the self-update test: copied into a folder as
// Velkarn.exe, it reads VelkarnSettings.ini beside itself, shows a main window and runs
// the start-up version check. After an update it has ended with exit code 0; when the
// check opens no update window it ends with 10 plus the check's outcome, and when the
// update window closes without an update, with 3.

#include "update/product_version.h"
#include "platform/processes.h"
#include "platform/win32/win32_window_system.h"
#include "settings/named_settings.h"
#include "gui/self_update.h"
#include "util/path_text.h"

extern "C" int __stdcall wWinMain(void*, void*, wchar_t*, int) {
  using namespace velkarn;
  auto windows = platform::MakeWin32WindowSystem();
  const std::string programPath = platform::CurrentProgramPath();
  const NamedSettings settings = ReadNamedSettingsFile(TextUpToLastSeparator(programPath) + kNamedSettingsFileName);
  auto mainWindow = windows->MakeWindow({"主窗口", "Velkarn", 400, 200}, nullptr);
  mainWindow->Show();

  SelfUpdate update({*windows, mainWindow.get(), programPath, std::string(kVersionText),
                     [] { platform::EndThisProgramNow(0); }});
  const UpdateCheckOutcome outcome = update.CheckForUpdate(settings.updateServiceAddress, settings.manifestPublicKey);
  if (outcome != UpdateCheckOutcome::kWindowOpened) return 10 + static_cast<int>(outcome);
  while (update.UpdateWindowOpen()) windows->Pause(100);
  return 3;
}
