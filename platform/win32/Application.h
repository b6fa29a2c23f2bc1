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

// What the message loop does with a message between taking it from the queue
// and translating and dispatching it: the main form's keys for its pages,
// its tab stops and the dialog manager. True when the message was handled
// there and is not to be dispatched.
bool HandledBeforeDispatch(MSG& message, controls::Form* mainForm);

}  // namespace win32
