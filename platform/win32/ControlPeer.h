// SPDX-License-Identifier: MIT
#pragma once
// The base of the peers of native child controls: creates the window in its
// parent's window at the described place (scaled), sets its font, mirrors
// visibility and enabling, and reports the focus to the form.
#include <memory>

#include "controls/Component.h"
#include "platform/win32/Accessibility.h"
#include "platform/win32/FormPeer.h"

namespace win32 {

class ControlPeer : public WindowPeer {
 public:
  ControlPeer(controls::Control& control, FormPeer& form) : control_(control), form_(form) {}
  void Changed(controls::Property property) override;
  // What the annotation service asks for the control's state, where the
  // control adds to the system's (a push button drawn by us).
  virtual IAccPropServer* AccessibleStateServer() const { return nullptr; }

 protected:
  // Creates and adopts the control's window. `height` replaces the
  // described height (unscaled) where the native control needs more room.
  HWND CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, const text::String& text,
                     std::optional<int> height = std::nullopt);
  HWND ParentWindow() const;
  void ReportFocus() { form_.ControlFocused(control_, Window()); }
  void ApplyFont(HWND window);
  // Gives the window the control's announced name, where it has one.
  void ShowAccessibleName();
  // Gives it the control's description, with no event: it is read on
  // request, and the start button's changes every second.
  void ShowAccessibleDescription();

  controls::Control& control_;
  FormPeer& form_;
  std::unique_ptr<Annotation> accessibleName_;
  std::unique_ptr<Annotation> accessibleDescription_;
  std::unique_ptr<Annotation> accessibleState_;
  // Set while state flows one way (the owner's into the native control, or
  // the user's choice into the owner), so the change it causes on the other
  // side is not taken for a new one and echoed back.
  bool changeEventsSuppressed_ = false;
};

// Runs `write` with the peer's change events suppressed.
template <class Write>
void WithChangeEventsSuppressed(bool& flag, Write write) {
  bool previous = flag;
  flag = true;
  write();
  flag = previous;
}

}  // namespace win32
