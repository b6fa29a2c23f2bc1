// SPDX-License-Identifier: MIT
#include "platform/win32/Platform.h"

#include "platform/win32/WindowsApi.h"

#include "controls/Application.h"
#include "controls/Form.h"
#include "platform/win32/Application.h"
#include "platform/win32/Containers.h"
#include "platform/win32/Controls.h"
#include "platform/win32/FormPeer.h"
#include "platform/win32/TimerPeer.h"
#include "platform/win32/TrayIconPeer.h"
#include "platform/win32/WideText.h"

namespace win32 {

Win32Platform::Win32Platform() { RegisterWindowClasses(); }

std::optional<std::string> Win32Platform::LoadResource(const os::String& type, const os::String& name) {
  std::wstring wideType = Wide(type);
  std::wstring wideName = Wide(name);
  LPCWSTR typeId = type == u"RCDATA" ? MAKEINTRESOURCEW(10) : wideType.c_str();  // RT_RCDATA
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, wideName.c_str(), typeId);
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = ::LoadResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

std::unique_ptr<controls::ApplicationPeer> Win32Platform::CreateApplicationPeer(controls::Application& application) {
  application_ = &application;
  return std::make_unique<ApplicationPeer>(application);
}

controls::Platform::PeerPointer Win32Platform::CreateFormPeer(controls::Form& form) {
  HWND applicationWindow = application_ != nullptr ? reinterpret_cast<HWND>(application_->Handle()) : nullptr;
  bool ownTaskbarButton = application_ == nullptr || application_->MainFormOnTaskBar();
  return std::make_unique<FormPeer>(form, applicationWindow, ownTaskbarButton);
}

controls::Platform::PeerPointer Win32Platform::CreateButtonPeer(controls::Button& button) {
  return win32::CreateButtonPeer(button, FormPeerOf(button));
}
controls::Platform::PeerPointer Win32Platform::CreateLabelPeer(controls::Label& label) {
  return win32::CreateLabelPeer(label, FormPeerOf(label));
}
controls::Platform::PeerPointer Win32Platform::CreateEditPeer(controls::Edit& edit) {
  return win32::CreateEditPeer(edit, FormPeerOf(edit));
}
controls::Platform::PeerPointer Win32Platform::CreateSpinEditPeer(controls::SpinEdit& spinEdit) {
  return win32::CreateSpinEditPeer(spinEdit, FormPeerOf(spinEdit));
}
controls::Platform::PeerPointer Win32Platform::CreateComboBoxPeer(controls::ComboBox& comboBox) {
  return win32::CreateComboBoxPeer(comboBox, FormPeerOf(comboBox));
}
controls::Platform::PeerPointer Win32Platform::CreateGroupBoxPeer(controls::GroupBox& groupBox) {
  return win32::CreateGroupBoxPeer(groupBox, FormPeerOf(groupBox));
}
controls::Platform::PeerPointer Win32Platform::CreateStatusBarPeer(controls::StatusBar& statusBar) {
  return win32::CreateStatusBarPeer(statusBar, FormPeerOf(statusBar));
}
controls::Platform::PeerPointer Win32Platform::CreatePageControlPeer(controls::PageControl& pageControl) {
  return win32::CreatePageControlPeer(pageControl, FormPeerOf(pageControl));
}
controls::Platform::PeerPointer Win32Platform::CreateTabSheetPeer(controls::TabSheet& tabSheet) {
  return win32::CreateTabSheetPeer(tabSheet, FormPeerOf(tabSheet));
}
controls::Platform::PeerPointer Win32Platform::CreateTimerPeer(controls::Timer& timer) {
  return win32::CreateTimerPeer(timer);
}
controls::Platform::PeerPointer Win32Platform::CreateTrayIconPeer(controls::TrayIcon& trayIcon) {
  return win32::CreateTrayIconPeer(trayIcon, notificationArea_);
}

}  // namespace win32
