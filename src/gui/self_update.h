#pragma once
// The start-up version check and the update window "更新窗口": the offer in a box that
// closes itself after 5 seconds, then, on OK, a small window owned by the main window
// whose timer "时钟1" runs the update once a second after it opened: download the new
// program file beside the running one, check it against the signed size and SHA-256,
// start it, move the running program file into the temporary folder and end.

#include <functional>
#include <memory>
#include <string>

#include "platform/window_system.h"
#include "update/update_answer.h"

namespace velkarn {

struct SelfUpdateLinks {
  platform::WindowSystem& windows;
  platform::Window* owner = nullptr;  // the main window
  std::string programPath;            // the running program file
  std::string runningVersion;         // "2.0.2"
  // Ends the process at once with exit code 0, nothing else of the shutdown running.
  std::function<void()> endProgram;
};

enum class UpdateCheckOutcome {
  kNothingShown,    // no newer version, or nothing the operator needs to know
  kFailureShown,    // the 5-second box told why there is no update
  kDeclined,        // Cancel, or the offer timed out
  kWindowOpened,    // OK: the update window runs the update
};

inline constexpr char kUpdateWindowName[] = "更新窗口";
inline constexpr char kUpdateFailureTitle[] = "更新失败";
inline constexpr int kUpdatePromptTimeoutMs = 5000;

class SelfUpdate {
 public:
  explicit SelfUpdate(SelfUpdateLinks links);
  ~SelfUpdate();
  SelfUpdate(const SelfUpdate&) = delete;
  SelfUpdate& operator=(const SelfUpdate&) = delete;

  // Asks the update service at `serviceAddress` and checks its answer with `publicKey`
  // (the setting ManifestPublicKey); returns once the update window is open, or at once.
  UpdateCheckOutcome CheckForUpdate(const std::string& serviceAddress, const std::string& publicKey);

  // True while the update window is open.
  bool UpdateWindowOpen() const;

 private:
  void OpenUpdateWindow();
  void RunUpdate();
  // Deletes what was downloaded, tells why in a box and closes the window.
  void GiveUp(const std::string& targetFile, const std::string& reason);

  SelfUpdateLinks links_;
  UpdateMetadata offer_;
  std::unique_ptr<platform::Window> window_;
  platform::ProgressBar* bar_ = nullptr;
  int timerId_ = 0;
};

}  // namespace velkarn
