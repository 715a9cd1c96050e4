// Stand-in for the MySQL start program 强制启动.exe in the MySQL folder: starts
// bin\mysqld-nt.exe beside it, hidden, in the bin folder, and ends; exit code 1 when the
// server could not be started.

#include "platform/processes.h"
#include "standin_support.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace velkarn;
  standin::RecordStart();
  const std::string bin = standin::ProgramFolder() + "bin";
  const auto started = platform::StartProgram(bin + "\\mysqld-nt.exe", "", bin,
                                              platform::ProgramWindow::Hidden);
  return started ? 0 : 1;
}
