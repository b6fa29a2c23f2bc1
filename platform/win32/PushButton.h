// SPDX-License-Identifier: MIT
#pragma once
// A native push button drawn by us in the style's colours (owner draw) that
// still answers the dialog manager and screen readers as a push button does:
// the system knows which button Enter presses, and Enter or the space bar on
// a focused button presses that one, and a screen reader hears which one
// is the default. The window's buttons and the buttons of
// the program's message boxes are both this one kind.
#include "platform/win32/WindowsApi.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/win32/Accessibility.h"
#include "platform/win32/HotTracking.h"
#include "platform/win32/Painting.h"
#include "platform/win32/Subclass.h"

namespace win32 {

class StyledPushButton {
 public:
  // `button` becomes owner-drawn if it is not already; `answersEnter` says
  // whether it is the button Enter presses now.
  StyledPushButton(HWND button, std::function<bool()> answersEnter);
  StyledPushButton(const StyledPushButton&) = delete;
  StyledPushButton& operator=(const StyledPushButton&) = delete;

  HWND Window() const { return button_; }
  // What the annotation service asks for the button's state: the system's,
  // default while `answersEnter` says so. Null once the button is gone.
  IAccPropServer* StateServer() const { return accessibleState_ ? accessibleState_->Server() : nullptr; }
  // Its face, for the WM_DRAWITEM its parent gets.
  void Draw(const DRAWITEMSTRUCT& item, const std::wstring& caption, HFONT font, const Palette& palette) const;

 private:
  // What an owner-drawn button would lose against a native push button:
  // its answer to the dialog manager (default or not, from `answersEnter_`)
  // and its type when the dialog manager moves the default style (kept
  // owner-drawn, only redrawn).
  std::optional<LRESULT> AnswerAsPushButton(UINT message, LPARAM lParam) const;

  HWND button_;
  std::function<bool()> answersEnter_;
  // The whole button is one part that lights under the pointer.
  HotPart hot_;
  // The default state, which the system's object cannot see on a button
  // drawn by us; it goes with the window, before its handle can be reused.
  std::unique_ptr<AddedState> accessibleState_;
  Subclass defaultLike_;
};

}  // namespace win32
