// SPDX-License-Identifier: MIT
#include "platform/win32/Application.h"

#include "controls/Form.h"
#include "platform/win32/Platform.h"
#include "platform/win32/WideText.h"

namespace win32 {

namespace {

// Ctrl+Tab or Ctrl+Shift+Tab pressed in the form's window turns the form's
// page (the dialog manager has no key for it); true when the message was one.
bool TurnPageOnCtrlTab(const MSG& message, HWND formWindow, controls::Form& form) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !(GetKeyState(VK_CONTROL) & 0x8000)) return false;
  if (message.hwnd != formWindow && !IsChild(formWindow, message.hwnd)) return false;
  form.TurnPage(!(GetKeyState(VK_SHIFT) & 0x8000));
  return true;
}

// Tab or Shift+Tab pressed in the form's window moves the focus along the
// form's own chain of stops, the page control's tabs among them (the dialog
// manager steps into a control parent and never stops at it); true when the
// message was one.
bool MoveFocusOnTab(const MSG& message, HWND formWindow, controls::Form& form) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  if ((GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return false;
  if (message.hwnd != formWindow && !IsChild(formWindow, message.hwnd)) return false;
  // A control that takes Tab for itself keeps it.
  if (SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)) &
      (DLGC_WANTTAB | DLGC_WANTALLKEYS)) {
    return false;
  }
  controls::Control* next = form.NextTabStop(!(GetKeyState(VK_SHIFT) & 0x8000));
  if (next == nullptr) return true;
  next->SetFocus();
  // As the dialog manager does: a field entered with Tab has its text chosen.
  HWND focus = GetFocus();
  if (focus != nullptr && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
    SendMessageW(focus, EM_SETSEL, 0, -1);
  }
  return true;
}

}  // namespace

ApplicationPeer::ApplicationPeer(controls::Application& application)
    : application_(application),
      window_(kApplicationClass, L"", WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
              [](UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(); }) {}

ApplicationPeer::~ApplicationPeer() {
  // The style belongs to the application that applied it.
  CurrentStyleColours().Clear();
  if (comInitialized_) CoUninitialize();
}

void ApplicationPeer::Initialize() {
  // The shell link object is created on this thread.
  if (!comInitialized_) comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void ApplicationPeer::TitleChanged() { SetWindowTextW(window_.Get(), Wide(application_.Title()).c_str()); }

void ApplicationPeer::ApplyStyle(const controls::Style& style) { CurrentStyleColours().Apply(style); }

void ApplicationPeer::Run() {
  MSG message;
  while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (HandledBeforeDispatch(message, application_.MainForm())) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool HandledBeforeDispatch(MSG& message, controls::Form* mainForm) {
  // Tab, the arrow keys and Enter in the main form go through the dialog
  // manager, which moves the focus in tab order and presses the default.
  HWND formWindow = mainForm != nullptr ? reinterpret_cast<HWND>(mainForm->Handle()) : nullptr;
  if (formWindow == nullptr) return false;
  return TurnPageOnCtrlTab(message, formWindow, *mainForm) || MoveFocusOnTab(message, formWindow, *mainForm) ||
         IsDialogMessageW(formWindow, &message);
}

void ApplicationPeer::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

std::unique_ptr<controls::ApplicationPeer> Win32Platform::CreateApplicationPeer(controls::Application& application) {
  application_ = &application;
  return std::make_unique<ApplicationPeer>(application);
}

}  // namespace win32
