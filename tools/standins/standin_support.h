#pragma once
// What the stand-ins share: the start log beside the program, a window that runs until it
// is closed or the process is ended (and answers a request to close as its settings say),
// settings read from a profile file, and listeners on the loopback address.

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <string_view>

namespace velkarn::standin {

// The running program's folder, with its trailing "\".
std::string ProgramFolder();

// The running program's file name without ".exe", e.g. "MsgServer".
std::string ProgramStem();

// Appends one line to "<ProgramStem>.log" beside the program:
// "<local time>\t<process id>\t<working directory>\t<command line>\r\n", GBK, the time as
// "2026-12-15 18:20:01.123". Tests read from it which program started when, and where.
void RecordStart();

// What the window does with WM_CLOSE, from the key named like the program (its stem, e.g.
// "MsgServer") in [OnClose] of "standin.ini" beside it: "ignore" drops it, "ask" shows the
// question "是否退出？" (captioned with the stem) and closes only on Yes, anything else or
// nothing closes the window, which ends the program.
enum class OnClose { Close, Ignore, Ask };
OnClose OnCloseSetting();

// Shows a window with this caption and handles its events until it is closed; WM_CLOSE as
// OnCloseSetting says.
int RunWindow(HINSTANCE instance, const std::wstring& caption, int show);

// The port in `key` of `section` of a profile file; `fallback` when it holds none.
int PortSetting(const std::string& profilePath, std::string_view section, std::string_view key,
                int fallback);

// A socket listening on 127.0.0.1 at `port`; INVALID_SOCKET when the port can't be taken.
SOCKET ListenOnLoopback(int port);

using ConnectionHandler = void (*)(SOCKET connection);

// Accepts connections for as long as the program runs and hands each to `handle` on a
// thread of its own; the connection is closed after `handle` returns.
void ServeConnections(SOCKET listener, ConnectionHandler handle);

// The same on a thread of its own; returns at once.
void ServeConnectionsInBackground(SOCKET listener, ConnectionHandler handle);

}  // namespace velkarn::standin
