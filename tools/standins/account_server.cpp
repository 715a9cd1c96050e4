// Stand-in for a zone's account server, for tests and the demo: shows a window captioned
// "<SERVER_TITLE> [V5.0]" from [System] of the config.ini beside it, as the real server
// does, listens on 127.0.0.1 at its LOGINLISTENPORT there (closing every connection it
// accepts), and runs until its window is closed or the process is ended. Without a port,
// or when the port is taken, it only shows its window.

#include "platform/wide_text.h"
#include "standin_support.h"
#include "util/profile_file.h"

namespace {

void CloseAtOnce(SOCKET) {}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace velkarn;
  standin::RecordStart();
  const std::string config = standin::ProgramFolder() + "config.ini";
  const std::string title = ProfileFile(config).Read("System", "SERVER_TITLE");
  const int port = standin::PortSetting(config, "System", "LOGINLISTENPORT", 0);
  if (port > 0) {
    const SOCKET listener = standin::ListenOnLoopback(port);
    if (listener != INVALID_SOCKET) standin::ServeConnectionsInBackground(listener, CloseAtOnce);
  }
  return standin::RunWindow(instance, platform::ToWideText(title + " [V5.0]"), show);
}
