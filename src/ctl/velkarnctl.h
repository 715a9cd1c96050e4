#pragma once
// velkarnctl: the console's operations from a command line, for operators who script
// their zones. Prints one JSON result on standard output and exits 0 when done, 1 when
// refused, 2 when failed, 64 for a call it doesn't understand (nothing is written then).

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace velkarn::ctl {

// `arguments` are GBK, without the program name; `programDirectory` is where the
// console's settings files are looked for.
int RunVelkarnCtl(const std::vector<std::string>& arguments, const std::string& programDirectory,
                  std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace velkarn::ctl
