#pragma once
// The native peers, one factory per kind of component.
#include <memory>

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Containers.h"
#include "controls/Edit.h"
#include "controls/Label.h"
#include "controls/SpinEdit.h"
#include "controls/Timer.h"
#include "controls/TrayIcon.h"
#include "platform/win32/Win32Form.h"

namespace win32 {

std::unique_ptr<controls::ComponentPeer> CreateButtonPeer(controls::Button& button, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateLabelPeer(controls::Label& label, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateEditPeer(controls::Edit& edit, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateSpinEditPeer(controls::SpinEdit& spinEdit, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateComboBoxPeer(controls::ComboBox& comboBox, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateStatusBarPeer(controls::StatusBar& statusBar, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateGroupBoxPeer(controls::GroupBox& groupBox, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreatePageControlPeer(controls::PageControl& pageControl, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateTabSheetPeer(controls::TabSheet& tabSheet, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateTimerPeer(controls::Timer& timer);
std::unique_ptr<controls::ComponentPeer> CreateTrayIconPeer(controls::TrayIcon& trayIcon);

// The message the tray icon's window receives for mouse actions on the
// icon; lParam is the mouse message (WM_RBUTTONUP, WM_LBUTTONDBLCLK, ...).
inline constexpr UINT kTrayCallbackMessage = WM_APP + 1;

}  // namespace win32
