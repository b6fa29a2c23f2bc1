#include "platform/win32/Win32Platform.h"

#include "platform/win32/WindowsApi.h"

#include "controls/Application.h"
#include "controls/Form.h"
#include "platform/win32/Win32Application.h"
#include "platform/win32/Win32Peers.h"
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

std::unique_ptr<controls::ComponentPeer> Win32Platform::CreatePeer(controls::Component& component) {
  if (auto* form = dynamic_cast<controls::Form*>(&component)) {
    HWND applicationWindow = application_ != nullptr ? reinterpret_cast<HWND>(application_->Handle()) : nullptr;
    bool ownTaskbarButton = application_ == nullptr || application_->MainFormOnTaskBar();
    return std::make_unique<FormPeer>(*form, applicationWindow, ownTaskbarButton);
  }
  if (auto* timer = dynamic_cast<controls::Timer*>(&component)) return CreateTimerPeer(*timer);
  if (auto* trayIcon = dynamic_cast<controls::TrayIcon*>(&component)) return CreateTrayIconPeer(*trayIcon);
  if (dynamic_cast<controls::Control*>(&component) == nullptr) return nullptr;  // menus: built when shown

  FormPeer& form = FormPeerOf(component);
  if (auto* button = dynamic_cast<controls::Button*>(&component)) return CreateButtonPeer(*button, form);
  if (auto* label = dynamic_cast<controls::Label*>(&component)) return CreateLabelPeer(*label, form);
  if (auto* spinEdit = dynamic_cast<controls::SpinEdit*>(&component)) return CreateSpinEditPeer(*spinEdit, form);
  if (auto* edit = dynamic_cast<controls::Edit*>(&component)) return CreateEditPeer(*edit, form);
  if (auto* comboBox = dynamic_cast<controls::ComboBox*>(&component)) return CreateComboBoxPeer(*comboBox, form);
  if (auto* statusBar = dynamic_cast<controls::StatusBar*>(&component)) return CreateStatusBarPeer(*statusBar, form);
  if (auto* groupBox = dynamic_cast<controls::GroupBox*>(&component)) return CreateGroupBoxPeer(*groupBox, form);
  if (auto* pageControl = dynamic_cast<controls::PageControl*>(&component)) {
    return CreatePageControlPeer(*pageControl, form);
  }
  if (auto* tabSheet = dynamic_cast<controls::TabSheet*>(&component)) return CreateTabSheetPeer(*tabSheet, form);
  return nullptr;
}

}  // namespace win32
