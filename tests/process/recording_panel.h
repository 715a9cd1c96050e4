#pragma once
// A service panel for tests without windows: it records every status it is shown.

#include <vector>

#include "process/server_services.h"

namespace velkarn::testing {

class RecordingPanel final : public ServicePanel {
 public:
  void ShowMySqlStatus(bool running) override { mySql.push_back(running); }
  void ShowWebServerStatus(bool running) override { web.push_back(running); }
  void ShowNotes(bool visible) override { notes.push_back(visible); }
  void EnableMySqlReinstall(bool enabled) override { reinstallEnabled.push_back(enabled); }
  std::vector<bool> mySql, web, notes, reinstallEnabled;
};

}  // namespace velkarn::testing
