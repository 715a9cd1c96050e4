// Stand-in for a zone's account server, for tests and the demo: shows a window captioned
// "<SERVER_TITLE> [V5.0]" from [System] of the config.ini beside it, as the real server
// does, and runs until its window is closed or the process is ended.

#include "platform/wide_text.h"
#include "standin_support.h"
#include "util/profile_file.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace velkarn;
  standin::RecordStart();
  const std::string title =
      ProfileFile(standin::ProgramFolder() + "config.ini").Read("System", "SERVER_TITLE");
  return standin::RunWindow(instance, platform::ToWideText(title + " [V5.0]"), show);
}
