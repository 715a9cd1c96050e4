// Stand-in for the RAR archiver Rar.exe: for "a -m<level> <switches> \"archive\" \"source\""
// it packs the source folder's files and folders, named relative to it, into a ZIP at the
// archive path, as the console's own packer does. Exit code 0 when the archive was
// written, 2 when it couldn't be, 7 for a command line it doesn't understand.

#include "standin_support.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "clienttools/patch_zip_packer.h"
#include "operations/silent_host.h"
#include "platform/wide_text.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 2;
constexpr int kBadCommand = 7;


// The arguments after the program, as the system splits the command line.
std::vector<std::wstring> Arguments() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(words[i]);
  LocalFree(words);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  using namespace velkarn;
  standin::RecordStart();
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.empty() || arguments[0] != L"a") return kBadCommand;
  // What is left after the switches: the archive, then the source.
  std::vector<std::wstring> names;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (!arguments[i].empty() && arguments[i][0] != L'-') names.push_back(arguments[i]);
  }
  if (names.size() != 2) return kBadCommand;
  SilentHost host;
  const OperationResult packed =
      PackFolderToZip(platform::FromWideText(names[1]), platform::FromWideText(names[0]), host);
  return packed.IsDone() ? kDone : kFailed;
}
