// Stand-in for the MySQL server mysqld-nt.exe (and mysqld.exe, the same program under the
// other name), run from <MySQL>\bin: listens on 127.0.0.1 at the port of [mysqld] in
// <MySQL>\my.ini, 3306 when it names none, and closes every connection it accepts. It has
// no window and runs until the process is ended; a port it can't take ends it with exit
// code 1.

#include "standin_support.h"
#include "util/path_text.h"

namespace {

void CloseAtOnce(SOCKET) {}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace velkarn;
  standin::RecordStart();
  const std::string bin = standin::ProgramFolder();
  const std::string mysqlFolder = TextUpToLastSeparator(bin.substr(0, bin.size() - 1));
  const int port = standin::PortSetting(mysqlFolder + "my.ini", "mysqld", "port", 3306);
  const SOCKET listener = standin::ListenOnLoopback(port);
  if (listener == INVALID_SOCKET) return 1;
  standin::ServeConnections(listener, CloseAtOnce);
  return 0;
}
