// Stand-in for the server programs and tools that need nothing but to run: the NPC server,
// the bot system, the mobile account server, the GM tool and the hot-update tool. One
// program, copied under each name; its window is captioned with the name it was started
// under, and it runs until the window is closed or the process is ended.

#include "platform/wide_text.h"
#include "standin_support.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace velkarn;
  standin::RecordStart();
  return standin::RunWindow(instance, platform::ToWideText(standin::ProgramStem()), show);
}
