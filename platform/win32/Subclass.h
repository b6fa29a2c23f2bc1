// SPDX-License-Identifier: MIT
#pragma once
// A native control's messages seen first by a function of ours, for the few
// messages a styled part answers itself; everything else goes on to the
// control. The control's window procedure is replaced by ours, which keeps
// what it needs in the process: the common controls' own subclassing reads a
// window property for every message, and under Wine that is a round trip to
// the window server each time (every paint, every hover poll).
#include "platform/win32/WindowsApi.h"

#include <functional>
#include <optional>

namespace win32 {

class Subclass {
 public:
  // Answers a message, or none to let the control handle it.
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

  Subclass(HWND window, Handler handler);
  ~Subclass();
  Subclass(const Subclass&) = delete;
  Subclass& operator=(const Subclass&) = delete;

  // The control's own handling of a message (for a handler that adds to it):
  // the one subclassed before this one, or else the control's procedure.
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) const;

  HWND window_;
  Handler handler_;
  WNDPROC control_ = nullptr;  // the procedure the window had before any of ours
  Subclass* older_ = nullptr;  // the one subclassed before this one on the same window
};

}  // namespace win32
