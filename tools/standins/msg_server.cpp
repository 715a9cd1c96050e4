// Stand-in for a zone's message server: its port is a constant inside the program file,
// the 4 bytes (32-bit little endian) after the first 79 00 BB, which the console patches
// with the zone's MsgPort. It reads that port from its own file, listens on 127.0.0.1 at
// it, and shows a window captioned "MsgServer" until it is closed or the process is ended.
// A port it can't take ends it with exit code 1.

#include <cstdint>

#include "platform/file_system.h"
#include "platform/processes.h"
#include "standin_support.h"

namespace {

// The marker and the port field, 5816 until patched. Read through volatile, so the marker
// bytes appear once in the file: here, and not again as a search pattern of the code.
const volatile unsigned char kPortField[] = {0x79, 0x00, 0xBB, 0xB8, 0x16, 0x00, 0x00};
constexpr std::size_t kMarkerSize = 3;

int PortInProgramFile() {
  const auto bytes = velkarn::platform::ReadFileBytes(velkarn::platform::CurrentProgramPath());
  if (!bytes) return 0;
  std::string marker;
  for (std::size_t i = 0; i < kMarkerSize; ++i) marker += static_cast<char>(kPortField[i]);
  const std::size_t at = bytes->find(marker);
  if (at == std::string::npos || bytes->size() - at - kMarkerSize < 4) return 0;
  std::uint32_t port = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    port |= static_cast<std::uint32_t>(static_cast<unsigned char>((*bytes)[at + kMarkerSize + i]))
            << (8 * i);
  }
  return static_cast<int>(port);
}

void CloseAtOnce(SOCKET) {}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace velkarn;
  standin::RecordStart();
  const SOCKET listener = standin::ListenOnLoopback(PortInProgramFile());
  if (listener == INVALID_SOCKET) return 1;
  standin::ServeConnectionsInBackground(listener, CloseAtOnce);
  return standin::RunWindow(instance, L"MsgServer", show);
}
