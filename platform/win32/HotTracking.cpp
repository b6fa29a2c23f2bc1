// SPDX-License-Identifier: MIT
#include "platform/win32/HotTracking.h"

namespace win32 {

HotPart::HotPart(HWND window, std::function<int(POINT)> partAt) : window_(window), partAt_(std::move(partAt)) {}

void HotPart::See(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!tracking_) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window_, 0};
        tracking_ = TrackMouseEvent(&leave) != FALSE;
      }
      Set(partAt_(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}));
      break;
    case WM_MOUSELEAVE:
      tracking_ = false;
      Set(kNone);
      break;
    case WM_CAPTURECHANGED:
    case WM_LBUTTONUP:
      // While the control held the mouse (an arrow pressed) the leave may
      // have gone to nobody: ask where the mouse is now.
      tracking_ = false;
      Set(PartUnderCursor());
      if (part_ != kNone) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window_, 0};
        tracking_ = TrackMouseEvent(&leave) != FALSE;
      }
      break;
    case WM_ENABLE:
      if (wParam == FALSE) Set(kNone);
      break;
    default:
      break;
  }
}

void HotPart::Set(int part) {
  if (part == part_) return;
  part_ = part;
  InvalidateRect(window_, nullptr, FALSE);
}

int HotPart::PartUnderCursor() const {
  POINT cursor{};
  if (!GetCursorPos(&cursor) || WindowFromPoint(cursor) != window_) return kNone;
  ScreenToClient(window_, &cursor);
  return partAt_(cursor);
}

}  // namespace win32
