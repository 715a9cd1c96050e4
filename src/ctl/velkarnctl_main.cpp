// Process entry of velkarnctl.exe: takes the command line as GBK and runs it.

#include <iostream>

#include "ctl/json_output.h"
#include "ctl/velkarnctl.h"
#include "operations/action_record_file.h"
#include "platform/console_io.h"
#include "platform/processes.h"
#include "util/path_text.h"

// The Windows entry point of a console program (-municode), declared without <windows.h>.
extern "C" int wmain(int, wchar_t**) {
  using namespace velkarn;
  platform::UseUtf8ConsoleOutput();
  const auto arguments = platform::ProgramArgumentsAsGbk();
  if (!arguments) {
    std::cerr << ctl::ShownText("velkarnctl: 命令行中有 GBK 中没有的字符\n");
    return ctl::kUsageExitCode;
  }
  std::string programDirectory = TextUpToLastSeparator(platform::CurrentProgramPath());
  if (!programDirectory.empty()) programDirectory.pop_back();
  ConfigureActionRecord(programDirectory, "velkarnctl");
  const int code = ctl::RunVelkarnCtl(*arguments, programDirectory, std::cin, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
