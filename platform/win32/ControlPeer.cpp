// SPDX-License-Identifier: MIT
#include "platform/win32/ControlPeer.h"

#include "platform/win32/WideText.h"

namespace win32 {

HWND ControlPeer::ParentWindow() const {
  controls::Control* parent = control_.Parent();
  WindowPeer* parentPeer = parent != nullptr ? PeerOf(WindowOf(*parent)) : nullptr;
  return parentPeer != nullptr ? parentPeer->ChildArea() : form_.Window();
}

HWND ControlPeer::CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, const text::String& text,
                                std::optional<int> height) {
  const Scale& scale = form_.Scaling();
  const controls::Bounds& bounds = control_.BoundsRect();
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (control_.ReadingStop()) style |= WS_TABSTOP;
  if (control_.Visible()) style |= WS_VISIBLE;
  if (!control_.Enabled()) style |= WS_DISABLED;
  HWND window = Created(CreateWindowExW(exStyle, className, Wide(text).c_str(), style, scale(bounds.left),
                                        scale(bounds.top), scale(bounds.width), scale(height.value_or(bounds.height)),
                                        ParentWindow(),
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(form_.NextControlId())),
                                        ProgramInstance(), nullptr));
  Adopt(window);
  ApplyFont(window);
  ShowAccessibleName();
  ShowAccessibleDescription();
  if (control_.AccessibleHidden()) {
    // Out of what a screen reader reads, as the invisible are.
    accessibleState_ = std::make_unique<Annotation>(window, PROPID_ACC_STATE);
    accessibleState_->SetNumber(STATE_SYSTEM_INVISIBLE);
  }
  return window;
}

void ControlPeer::ApplyFont(HWND window) {
  // Every control gets its font explicitly: the default dialog font would
  // not be the described one.
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(form_.FontFor(control_.EffectiveFont())), TRUE);
}

void ControlPeer::ShowAccessibleName() {
  const os::String name = control_.AnnouncedName();
  if (name.empty() && !accessibleName_) return;
  if (!accessibleName_) accessibleName_ = std::make_unique<Annotation>(Window(), PROPID_ACC_NAME);
  // Where the system keeps no annotations (Wine), the control's own name stands.
  accessibleName_->Set(name);
}

void ControlPeer::ShowAccessibleDescription() {
  const os::String& description = control_.AccessibleDescription();
  if (description.empty() && !accessibleDescription_) return;
  if (!accessibleDescription_) accessibleDescription_ = std::make_unique<Annotation>(Window(), PROPID_ACC_DESCRIPTION);
  accessibleDescription_->Set(description);
}

void ControlPeer::Changed(controls::Property property) {
  switch (property) {
    case controls::Property::Visible:
      ShowWindow(Window(), control_.Visible() ? SW_SHOWNA : SW_HIDE);
      break;
    case controls::Property::Enabled:
      EnableWindow(Window(), control_.Enabled() ? TRUE : FALSE);
      break;
    case controls::Property::AccessibleName:
      ShowAccessibleName();
      NotifyNameChanged(Window());
      break;
    case controls::Property::AccessibleDescription:
      ShowAccessibleDescription();
      break;
    default:
      break;
  }
}

}  // namespace win32
