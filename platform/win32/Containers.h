// SPDX-License-Identifier: MIT
#pragma once
// The peers of the controls that hold others: group boxes, the status bar,
// and the page control with its pages.
#include <memory>

#include "controls/Containers.h"
#include "platform/win32/FormPeer.h"

namespace win32 {

std::unique_ptr<controls::ComponentPeer> CreateGroupBoxPeer(controls::GroupBox& groupBox, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateStatusBarPeer(controls::StatusBar& statusBar, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreatePageControlPeer(controls::PageControl& pageControl, FormPeer& form);
std::unique_ptr<controls::ComponentPeer> CreateTabSheetPeer(controls::TabSheet& tabSheet, FormPeer& form);

}  // namespace win32
