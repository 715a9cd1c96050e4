#pragma once
// Server processes found and ended by their executable name, as the console has always
// done: the running test compares names exactly, the ending ignores letter case, and one
// call ends at most one process.

#include <string>

namespace velkarn {

// Whether a running process's executable file name equals `name` byte for byte.
bool ProcessRunning(const std::string& name);

// Ends one running process whose executable file name equals `name` ignoring ASCII case;
// whether one was ended.
bool TerminateOneByName(const std::string& name);

}  // namespace velkarn
