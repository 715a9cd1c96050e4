#pragma once
// Why the calling thread's last system call failed, as the operator should read it. Seam
// functions that report failure by a false or a nullopt leave this set for their caller.

#include <cstdint>
#include <string>

namespace velkarn::platform {

struct SystemError {
  std::uint32_t code = 0;  // the system's error number; 0 when nothing failed
  std::string text;        // the system's own words (GBK), without a line end
};

SystemError LastSystemError();

// "<text> (<code>)", or the empty text when nothing failed: one line for a message box.
std::string DescribeSystemError(const SystemError& error);

}  // namespace velkarn::platform
