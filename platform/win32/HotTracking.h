// SPDX-License-Identifier: MIT
#pragma once
// Which part of a styled control is under the mouse (an arrow, a tab), kept
// from the control's own mouse messages; the control is repainted when it
// changes. The native controls light their parts only in the system's look.
#include "platform/win32/WindowsApi.h"

#include <climits>
#include <functional>

namespace win32 {

class HotPart {
 public:
  static constexpr int kNone = INT_MIN;
  // `partAt` names the part at a point of the window's client area, or kNone.
  HotPart(HWND window, std::function<int(POINT)> partAt);

  // Shown every message the control gets; never answers one.
  void See(UINT message, WPARAM wParam, LPARAM lParam);
  int Part() const { return part_; }

 private:
  void Set(int part);
  // Where the mouse is now, for when the control's capture hid its moves.
  int PartUnderCursor() const;

  HWND window_;
  std::function<int(POINT)> partAt_;
  int part_ = kNone;
  bool tracking_ = false;
};

}  // namespace win32
