// SPDX-License-Identifier: MIT
#include "platform/win32/Subclass.h"

namespace win32 {

Subclass::Subclass(HWND window, Handler handler) : window_(window), handler_(std::move(handler)) {
  if (window_ != nullptr) SetWindowSubclass(window_, Procedure, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
}

Subclass::~Subclass() {
  if (window_ != nullptr) RemoveWindowSubclass(window_, Procedure, reinterpret_cast<UINT_PTR>(this));
}

LRESULT Subclass::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
  return DefSubclassProc(window_, message, wParam, lParam);
}

LRESULT CALLBACK Subclass::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR self) {
  auto* subclass = reinterpret_cast<Subclass*>(self);
  if (message == WM_NCDESTROY) {
    // The window goes first: nothing is left to remove later.
    RemoveWindowSubclass(window, Procedure, reinterpret_cast<UINT_PTR>(subclass));
    subclass->window_ = nullptr;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  if (std::optional<LRESULT> result = subclass->handler_(message, wParam, lParam)) return *result;
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace win32
