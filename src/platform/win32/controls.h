#pragma once
// Makers of the control kinds, one file each (or one per small family).

#include <memory>
#include <vector>

#include "platform/widgets.h"
#include "platform/win32/control_core.h"

namespace velkarn::platform::win32 {

std::unique_ptr<ControlCore> MakeLabel(Host& host, const ControlArgs& args);
std::unique_ptr<ControlCore> MakeButton(Host& host, const ControlArgs& args);
std::unique_ptr<ControlCore> MakeCheckBox(Host& host, const CheckBoxArgs& args);
// `group` lists the radio buttons of the same group in the same container; the new one
// adds itself.
std::unique_ptr<ControlCore> MakeRadioButton(Host& host, const RadioButtonArgs& args,
                                             std::vector<RadioButton*>& group);
std::unique_ptr<ControlCore> MakeTextBox(Host& host, const TextBoxArgs& args);
std::unique_ptr<ControlCore> MakeIpAddressBox(Host& host, const ControlArgs& args);
std::unique_ptr<ControlCore> MakeComboBox(Host& host, const ControlArgs& args);
std::unique_ptr<ControlCore> MakeProgressBar(Host& host, const ControlArgs& args);
std::unique_ptr<ControlCore> MakePictureBox(Host& host, const ControlArgs& args);
std::unique_ptr<ControlCore> MakeListView(Host& host, const ListViewArgs& args);
std::unique_ptr<ControlCore> MakeGrid(Host& host, const GridArgs& args);
std::unique_ptr<ControlCore> MakeWebBrowser(Host& host, const ControlArgs& args);
std::unique_ptr<ControlCore> MakeGroupBox(Host& host, const ControlArgs& args);
std::unique_ptr<ControlCore> MakePageControl(Host& host, const PageControlArgs& args);

}  // namespace velkarn::platform::win32
