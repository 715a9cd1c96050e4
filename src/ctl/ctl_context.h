#pragma once
// What every velkarnctl command works with: the settings files it reads (the console's
// own, beside the program, unless --settings names another), the server layout they give
// (unless --server-root or --mysql-dir override it), the parsed command line and the two
// output streams (standard output takes the JSON result, the error stream what an
// operator would have seen in a box, and usage messages; standard input is read where a
// command is given "-" for a file).

#include <istream>
#include <ostream>
#include <string>

#include "ctl/command_line.h"
#include "settings/named_settings.h"
#include "settings/server_layout.h"

namespace velkarn::ctl {

struct CtlContext {
  CommandLine commandLine;
  std::string namedSettingsPath;    // VelkarnSettings.ini
  std::string networkSettingsPath;  // Velkarn.ini, beside it
  NamedSettings settings;           // as read, with --server-root / --mysql-dir applied
  std::istream& in;
  std::ostream& out;
  std::ostream& err;

  ServerLayout Layout() const { return settings.Layout(); }
};

}  // namespace velkarn::ctl
