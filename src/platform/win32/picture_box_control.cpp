// Picture boxes: a static that reports clicks (SS_NOTIFY sends STN_CLICKED). The seam
// gives them no picture of their own; a caption, if any, is drawn centred.

#include "platform/win32/controls.h"

namespace velkarn::platform::win32 {
namespace {

class PictureBoxControl final : public ControlOf<PictureBox> {
 public:
  PictureBoxControl(Host& host, const ControlArgs& args) : ControlOf(host, args) {
    MakeWindow(WC_STATICW, SS_NOTIFY | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 0, args.text);
  }

  void Click() override {
    if (!Reachable()) return;
    RECT client;
    GetClientRect(handle_, &client);
    const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
    SendMessageW(handle_, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    SendMessageW(handle_, WM_LBUTTONUP, 0, centre);
  }

  bool OnCommand(WORD code) override {
    if (code != STN_CLICKED) return false;
    if (!Quiet()) Notify(onClick);
    return true;
  }
};

}  // namespace

std::unique_ptr<ControlCore> MakePictureBox(Host& host, const ControlArgs& args) {
  return std::make_unique<PictureBoxControl>(host, args);
}

}  // namespace velkarn::platform::win32
