#pragma once
// What operations tell their front end beside lines and boxes, recorded for tests without
// windows: every notes-box change and every state told of the shared servers.

#include <deque>
#include <vector>

#include "operations/forwarding_host.h"

namespace velkarn::testing {

class RecordingPanel {
 public:
  // A host that passes everything on to `host` and records the notes and server states
  // here; it lives as long as the panel.
  OperationHost& Over(OperationHost& host) { return hosts_.emplace_back(host, *this); }

  std::vector<bool> mySql, web, notes;

 private:
  class Host final : public ForwardingHost {
   public:
    Host(OperationHost& host, RecordingPanel& panel) : ForwardingHost(host), panel_(panel) {}
    void ShowNotes(bool visible) override { panel_.notes.push_back(visible); }
    void SharedServerChanged(SharedServer server, bool running) override {
      (server == SharedServer::MySql ? panel_.mySql : panel_.web).push_back(running);
    }

   private:
    RecordingPanel& panel_;
  };
  std::deque<Host> hosts_;
};

}  // namespace velkarn::testing
