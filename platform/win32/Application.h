// SPDX-License-Identifier: MIT
#pragma once
// The application object's peer: its own hidden top-level window (what
// Application.Handle names), the component-object library for the user
// interface thread, and the message loop with the dialog manager's keys.
#include "platform/win32/WindowsApi.h"

#include "controls/Application.h"
#include "platform/win32/Window.h"

namespace win32 {

class ApplicationPeer : public controls::ApplicationPeer {
 public:
  explicit ApplicationPeer(controls::Application& application);
  ~ApplicationPeer() override;

  os::WindowHandle Handle() const override { return reinterpret_cast<os::WindowHandle>(window_.Get()); }
  HWND Window() const { return window_.Get(); }
  void Initialize() override;
  void TitleChanged() override;
  void ApplyStyle(const controls::Style& style) override;
  void Run() override;
  void Terminate() override;

 private:
  controls::Application& application_;
  HelperWindow window_;
  bool comInitialized_ = false;
  bool terminated_ = false;
};

// Ctrl+Tab or Ctrl+Shift+Tab pressed in the form's window turns the form's
// page (the dialog manager has no key for it); true when the message was one.
bool TurnPageOnCtrlTab(const MSG& message, HWND formWindow, controls::Form& form);

// Tab or Shift+Tab pressed in the form's window moves the focus along the
// form's own chain of stops, the page control's tabs among them (the dialog
// manager steps into a control parent and never stops at it); true when the
// message was one.
bool MoveFocusOnTab(const MSG& message, HWND formWindow, controls::Form& form);

}  // namespace win32
