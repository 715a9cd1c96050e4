#include "gui/timed_message_box.h"

namespace velkarn {
namespace {

// Windows' message-box type codes as callers of TimedMessageBox pass them: buttons in the
// low four bits, the icon in the next four.
constexpr int kButtonsMask = 0x0F, kOkCancel = 0x01, kYesNo = 0x04;
constexpr int kIconMask = 0xF0, kErrorIcon = 0x10, kInformationIcon = 0x40;

platform::MessageForm FormOfTypeCode(int typeCode) {
  switch (typeCode & kButtonsMask) {
    case kOkCancel: return platform::MessageForm::OkCancel;
    case kYesNo: return platform::MessageForm::YesNo;
  }
  switch (typeCode & kIconMask) {
    case kErrorIcon: return platform::MessageForm::Error;
    case kInformationIcon: return platform::MessageForm::Information;
  }
  return platform::MessageForm::Plain;
}

// Windows' answer codes: IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7, and 32000 for a box that
// timed out.
int AnswerCode(std::optional<platform::MessageAnswer> answer) {
  if (!answer) return 32000;
  switch (*answer) {
    case platform::MessageAnswer::Ok: return 1;
    case platform::MessageAnswer::Cancel: return 2;
    case platform::MessageAnswer::Yes: return 6;
    case platform::MessageAnswer::No: return 7;
  }
  return 1;
}

}  // namespace

int TimedMessageBox(platform::WindowSystem& windows, const std::string& text,
                    const TimedMessageBoxOptions& options) {
  const platform::MessageBoxArgs args{text, options.title.value_or("友情提醒"),
                                      FormOfTypeCode(options.typeCode.value_or(0))};
  return AnswerCode(windows.ShowTimedMessage(args, options.owner, options.timeoutMs.value_or(5000))) - 1;
}

}  // namespace velkarn
