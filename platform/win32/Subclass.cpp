// SPDX-License-Identifier: MIT
#include "platform/win32/Subclass.h"

#include "platform/win32/PlatformState.h"

namespace win32 {

Subclass::Subclass(HWND window, Handler handler) : window_(window), handler_(std::move(handler)) {
  PlatformState* state = CurrentPlatformState();
  if (window_ == nullptr || state == nullptr) {  // nothing would answer for the window
    window_ = nullptr;
    return;
  }
  auto& chains = state->subclassed;
  auto found = chains.find(window_);
  if (found == chains.end()) {
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass::Procedure)));
    if (previous == nullptr) {  // not a window of ours to change
      window_ = nullptr;
      return;
    }
    found = chains.emplace(window_, SubclassChain{previous, nullptr}).first;
  }
  control_ = found->second.control;
  older_ = found->second.newest;
  found->second.newest = this;
}

Subclass::~Subclass() {
  PlatformState* state = CurrentPlatformState();
  if (window_ == nullptr || state == nullptr) return;
  auto& chains = state->subclassed;
  auto found = chains.find(window_);
  if (found == chains.end()) return;
  SubclassChain& chain = found->second;
  for (Subclass** link = &chain.newest; *link != nullptr; link = &(*link)->older_) {
    if (*link == this) {
      *link = older_;
      break;
    }
  }
  if (chain.newest != nullptr) return;
  // The last of ours: the control gets its procedure back, unless something
  // replaced ours since, which would then lose its own; ours then stays,
  // passing everything on, until the window goes.
  auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window_, GWLP_WNDPROC));
  if (current == &Subclass::Procedure) {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain.control));
    chains.erase(found);
  }
}

LRESULT Subclass::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (older_ != nullptr) return older_->Handle(message, wParam, lParam);
  if (control_ == nullptr) return 0;  // subclassed no window
  return CallWindowProcW(control_, window_, message, wParam, lParam);
}

LRESULT Subclass::Handle(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (std::optional<LRESULT> result = handler_(message, wParam, lParam)) return *result;
  return Default(message, wParam, lParam);
}

LRESULT CALLBACK Subclass::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PlatformState* state = CurrentPlatformState();
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  auto& chains = state->subclassed;
  auto found = chains.find(window);
  if (found == chains.end()) return DefWindowProcW(window, message, wParam, lParam);
  SubclassChain chain = found->second;
  if (message == WM_NCDESTROY) {
    // The window goes first: nothing is left to remove later, and the
    // control's procedure sees its last message as its own.
    chains.erase(found);
    for (Subclass* subclass = chain.newest; subclass != nullptr; subclass = subclass->older_) {
      subclass->window_ = nullptr;
    }
    return CallWindowProcW(chain.control, window, message, wParam, lParam);
  }
  if (chain.newest == nullptr) return CallWindowProcW(chain.control, window, message, wParam, lParam);
  return chain.newest->Handle(message, wParam, lParam);
}

}  // namespace win32
