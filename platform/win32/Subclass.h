// SPDX-License-Identifier: MIT
#pragma once
// A native control's messages seen first by a function of ours, through the
// common controls' subclassing (SetWindowSubclass), for the few messages a
// styled part answers itself; everything else goes on to the control.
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

  // The control's own handling of a message (for a handler that adds to it).
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self);
  HWND window_;
  Handler handler_;
};

}  // namespace win32
