// Progress bars (PROGRESS_CLASS).

#include "platform/win32/controls.h"

namespace velkarn::platform::win32 {
namespace {

// Each method does nothing, or reports 0, when the window wasn't created.
class ProgressBarControl final : public ControlOf<ProgressBar> {
 public:
  ProgressBarControl(Host& host, const ControlArgs& args) : ControlOf(host, args) {
    MakeWindow(PROGRESS_CLASSW, PBS_SMOOTH, 0, "");
  }

  // PBM_SETRANGE32 takes full int bounds, where PBM_SETRANGE packs both into 16-bit halves.
  void SetRange(int minimum, int maximum) override {
    if (handle_) SendMessageW(handle_, PBM_SETRANGE32, minimum, maximum);
  }

  void SetPosition(int position) override {
    if (handle_) SendMessageW(handle_, PBM_SETPOS, position, 0);
  }

  int Position() const override {
    return handle_ ? static_cast<int>(SendMessageW(handle_, PBM_GETPOS, 0, 0)) : 0;
  }
};

}  // namespace

std::unique_ptr<ControlCore> MakeProgressBar(Host& host, const ControlArgs& args) {
  return std::make_unique<ProgressBarControl>(host, args);
}

}  // namespace velkarn::platform::win32
