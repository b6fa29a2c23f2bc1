// SPDX-License-Identifier: MIT
#pragma once
// The peers of the window's simple controls: buttons, labels, edit fields,
// spin edits and the drop-down list, each a native control.
#include <memory>

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Label.h"
#include "controls/SpinEdit.h"
#include "platform/win32/FormPeer.h"

namespace win32 {

std::unique_ptr<controls::ComponentPeer> CreateButtonPeer(controls::Button& button, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateLabelPeer(controls::Label& label, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateEditPeer(controls::Edit& edit, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateSpinEditPeer(controls::SpinEdit& spinEdit, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateComboBoxPeer(controls::ComboBox& comboBox, FormPeer& form);

}  // namespace win32
