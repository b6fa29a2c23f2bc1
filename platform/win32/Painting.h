// SPDX-License-Identifier: MIT
#pragma once
// How each part of the window is drawn in a style's colours, with GDI only.
// The controls stay the native ones; these functions draw what the native
// control would have drawn in the system's colours.
#include "platform/win32/WindowsApi.h"

#include <functional>
#include <optional>
#include <string>

#include "platform/win32/Style.h"

namespace win32 {

void FillSolid(HDC dc, const RECT& area, COLORREF colour);
// A frame `thickness` pixels wide just inside `area`.
void FrameSolid(HDC dc, const RECT& area, COLORREF colour, int thickness = 1);
// A filled triangle pointing up or down, centred in `area`.
void DrawArrow(HDC dc, const RECT& area, bool up, COLORREF colour);

struct ButtonLook {
  bool pressed = false;
  bool hot = false;
  bool focused = false;
  bool disabled = false;
  bool isDefault = false;  // the button Enter presses: one more ring
};

// A push button (also a tab of a button-style tab strip): ring, frame, face,
// caption and focus mark.
void DrawButton(HDC dc, RECT area, const std::wstring& caption, HFONT font, const ButtonLook& look,
                const Palette& palette);

// The whole of a button-style tab strip, the active tab drawn pressed and
// the tab `hot` (an index, or -1) lit (the pages, its children, are clipped
// out).
void PaintTabStrip(HWND tabs, HDC dc, const Palette& palette, int hot);

// An up-down control's two arrows; `pressed` and `hot` are +1 (up), -1
// (down) or 0.
void PaintUpDown(HWND upDown, HDC dc, const Palette& palette, int pressed, int hot);

// A status bar without panels.
void PaintStatusBar(HWND statusBar, HDC dc, const Palette& palette);

// The two-pixel sunken edge of a field (WS_EX_CLIENTEDGE), as its
// non-client area.
void PaintFieldEdge(HWND field, const Palette& palette);

// The one-pixel border of a dropped list, as its non-client area.
void PaintListBorder(HWND list, const Palette& palette);

// A closed drop-down list's frame and arrow button (lit when `hot`), over
// what the control drew itself (its item is owner-drawn).
void PaintDropDownFrame(HWND comboBox, HDC dc, const Palette& palette, bool hot);

// The selected part of a single-line edit field's text, in the style's
// highlight, over what the field drew itself (in the system's colours).
void PaintFieldSelection(HWND field, HDC dc, const Palette& palette);

// The frame of a popup menu's window: its outer edge and its non-client
// area, after the menu drew its own.
void PaintMenuFrame(HWND menuWindow, const Palette& palette);

// One item of a popup menu, lit when it is the one chosen by mouse or keys.
void DrawMenuItem(const DRAWITEMSTRUCT& item, const std::wstring& text, HFONT font, const Palette& palette);

// One item of a drop-down list, the closed face's or the open list's.
void DrawListItem(const DRAWITEMSTRUCT& item, const std::wstring& text, HFONT font, const Palette& palette);

// The frame of a group box.
void PaintGroupFrame(HDC dc, const RECT& frame, const Palette& palette);

// Answers the painting messages of a control whose whole face `paint`
// draws: nothing is erased first, and WM_PAINT (or WM_PRINTCLIENT) paints
// into the device context given or the window's own. None for any other
// message.
std::optional<LRESULT> PaintInstead(HWND window, UINT message, WPARAM wParam, const std::function<void(HDC)>& paint);

// Asks the desktop window manager for a title bar in these colours, where
// the system offers it (Windows 11); elsewhere nothing changes.
void ColourTitleBar(HWND window, COLORREF caption, COLORREF text);

}  // namespace win32
