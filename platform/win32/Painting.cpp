// SPDX-License-Identifier: MIT
#include "platform/win32/Painting.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "platform/win32/Handles.h"

namespace win32 {

namespace {

RECT Inset(RECT area, int by) {
  InflateRect(&area, -by, -by);
  return area;
}

std::wstring TabText(HWND tabs, int index) {
  wchar_t buffer[256] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = 256;
  SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)); }

}  // namespace

void FillSolid(HDC dc, const RECT& area, COLORREF colour) {
  // The device context's own brush: nothing to create or free.
  COLORREF previous = SetDCBrushColor(dc, colour);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetDCBrushColor(dc, previous);
}

void FrameSolid(HDC dc, const RECT& area, COLORREF colour, int thickness) {
  if (area.right - area.left <= 0 || area.bottom - area.top <= 0) return;
  thickness = std::min({thickness, static_cast<int>(area.right - area.left + 1) / 2,
                        static_cast<int>(area.bottom - area.top + 1) / 2});
  FillSolid(dc, {area.left, area.top, area.right, area.top + thickness}, colour);
  FillSolid(dc, {area.left, area.bottom - thickness, area.right, area.bottom}, colour);
  FillSolid(dc, {area.left, area.top, area.left + thickness, area.bottom}, colour);
  FillSolid(dc, {area.right - thickness, area.top, area.right, area.bottom}, colour);
}

void DrawArrow(HDC dc, const RECT& area, bool up, COLORREF colour) {
  int width = static_cast<int>(area.right - area.left);
  int height = static_cast<int>(area.bottom - area.top);
  // Half as tall as wide, at most a third of the smaller side.
  int half = std::max(1, std::min(width, height * 2) / 4);
  int centreX = static_cast<int>(area.left) + width / 2;
  int top = static_cast<int>(area.top) + (height - half) / 2;
  for (int row = 0; row < half; ++row) {
    int spread = up ? row : half - 1 - row;
    FillSolid(dc, {centreX - spread - 1, top + row, centreX + spread, top + row + 1}, colour);
  }
}

void DrawButton(HDC dc, RECT area, const std::wstring& caption, HFONT font, const ButtonLook& look,
                const Palette& palette) {
  SavedDc saved(dc);
  if (look.isDefault) {
    FrameSolid(dc, area, palette.defaultBorder);
    area = Inset(area, 1);
  }
  FrameSolid(dc, area, palette.border);
  RECT face = Inset(area, 1);
  COLORREF faceColour = look.disabled  ? palette.buttonDisabled
                        : look.pressed ? palette.buttonPressed
                        : look.hot     ? palette.buttonHot
                                       : palette.button;
  FillSolid(dc, face, faceColour);
  if (look.pressed && !look.disabled) {
    // Sunken: a shadow along the inner top and left edges.
    FillSolid(dc, {face.left, face.top, face.right, face.top + 1}, palette.window);
    FillSolid(dc, {face.left, face.top, face.left + 1, face.bottom}, palette.window);
  }
  if (look.focused && !look.disabled) FrameSolid(dc, Inset(face, 2), palette.highlight);
  RECT text = face;
  if (look.pressed) OffsetRect(&text, 1, 1);
  if (font != nullptr) SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look.disabled ? palette.buttonDisabledText : palette.buttonText);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintTabStrip(HWND tabs, HDC dc, const Palette& palette, int hot) {
  RECT client;
  GetClientRect(tabs, &client);
  FillSolid(dc, client, palette.window);
  int count = TabCtrl_GetItemCount(tabs);
  int selected = TabCtrl_GetCurSel(tabs);
  bool focused = GetFocus() == tabs;
  int focusItem = TabCtrl_GetCurFocus(tabs);
  bool disabled = IsWindowEnabled(tabs) == FALSE;
  HFONT font = FontOf(tabs);
  for (int index = 0; index < count; ++index) {
    RECT item;
    if (!TabCtrl_GetItemRect(tabs, index, &item)) continue;
    ButtonLook look;
    look.pressed = index == selected;
    look.hot = index == hot;
    look.focused = focused && index == focusItem;
    look.disabled = disabled;
    DrawButton(dc, item, TabText(tabs, index), font, look, palette);
  }
}

void PaintUpDown(HWND upDown, HDC dc, const Palette& palette, int pressed, int hot) {
  RECT client;
  GetClientRect(upDown, &client);
  bool disabled = IsWindowEnabled(upDown) == FALSE;
  LONG middle = client.top + (client.bottom - client.top) / 2;
  const RECT halves[2] = {{client.left, client.top, client.right, middle}, {client.left, middle, client.right, client.bottom}};
  for (int half = 0; half < 2; ++half) {
    bool up = half == 0;
    bool down = pressed == (up ? 1 : -1);
    bool lit = hot == (up ? 1 : -1);
    FrameSolid(dc, halves[half], palette.border);
    FillSolid(dc, Inset(halves[half], 1),
              disabled ? palette.buttonDisabled
              : down   ? palette.buttonPressed
              : lit    ? palette.buttonHot
                       : palette.button);
    DrawArrow(dc, Inset(halves[half], 1), up, disabled ? palette.buttonDisabledText : palette.buttonText);
  }
}

void PaintStatusBar(HWND statusBar, HDC dc, const Palette& palette) {
  RECT client;
  GetClientRect(statusBar, &client);
  FillSolid(dc, client, palette.statusBar);
  FillSolid(dc, {client.left, client.top, client.right, client.top + 1}, palette.border);
}

void PaintFieldEdge(HWND field, const Palette& palette) {
  RECT frame;
  GetWindowRect(field, &frame);
  OffsetRect(&frame, -frame.left, -frame.top);
  WindowDc dc(field, WindowDc::Area::WholeWindow);
  if (!dc) return;
  FrameSolid(dc.Get(), frame, palette.border);
  FrameSolid(dc.Get(), Inset(frame, 1), IsWindowEnabled(field) ? palette.edit : palette.window);
}

void PaintListBorder(HWND list, const Palette& palette) {
  RECT frame;
  GetWindowRect(list, &frame);
  OffsetRect(&frame, -frame.left, -frame.top);
  WindowDc dc(list, WindowDc::Area::WholeWindow);
  if (!dc) return;
  FrameSolid(dc.Get(), frame, palette.border);
}

void PaintDropDownFrame(HWND comboBox, HDC dc, const Palette& palette, bool hot) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!GetComboBoxInfo(comboBox, &info)) return;
  RECT client;
  GetClientRect(comboBox, &client);
  bool disabled = IsWindowEnabled(comboBox) == FALSE;
  {
    // Between the frame and the item the face shows, not the system's edge.
    SavedDc saved(dc);
    ExcludeClipRect(dc, info.rcItem.left, info.rcItem.top, info.rcItem.right, info.rcItem.bottom);
    FillSolid(dc, client, disabled ? palette.window : palette.edit);
  }
  FrameSolid(dc, client, palette.border);
  RECT button = info.rcButton;
  if (button.right > button.left) {
    bool pressed = (info.stateButton & STATE_SYSTEM_PRESSED) != 0;
    FillSolid(dc, button,
              disabled  ? palette.buttonDisabled
              : pressed ? palette.buttonPressed
              : hot     ? palette.buttonHot
                        : palette.button);
    FillSolid(dc, {button.left, button.top, button.left + 1, button.bottom}, palette.border);
    RECT arrow = button;
    if (pressed) OffsetRect(&arrow, 1, 1);
    DrawArrow(dc, arrow, false, disabled ? palette.buttonDisabledText : palette.buttonText);
  }
}

void DrawListItem(const DRAWITEMSTRUCT& item, const std::wstring& text, HFONT font, const Palette& palette) {
  SavedDc saved(item.hDC);
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  bool disabled = (item.itemState & ODS_DISABLED) != 0;
  COLORREF background = disabled ? palette.window : selected ? palette.highlight : palette.edit;
  COLORREF foreground = disabled ? palette.buttonDisabledText : selected ? palette.highlightText : palette.editText;
  FillSolid(item.hDC, item.rcItem, background);
  if (font != nullptr) SelectObject(item.hDC, font);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, foreground);
  RECT area = item.rcItem;
  area.left += 2;
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintFieldSelection(HWND field, HDC dc, const Palette& palette) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // The field shows its selection only while it has the focus.
  if (start >= end || GetFocus() != field) return;
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
  if (end > text.size()) end = static_cast<DWORD>(text.size());
  if (start >= end) return;
  LRESULT position = SendMessageW(field, EM_POSFROMCHAR, start, 0);
  if (position == -1) return;
  int x = static_cast<short>(LOWORD(position));
  int y = static_cast<short>(HIWORD(position));
  SavedDc saved(dc);
  SelectObject(dc, FontOf(field));
  const std::wstring selected = text.substr(start, end - start);
  SIZE extent{};
  GetTextExtentPoint32W(dc, selected.c_str(), static_cast<int>(selected.size()), &extent);
  RECT format{};
  SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);
  FillSolid(dc, {x, y, x + extent.cx, y + extent.cy}, palette.highlight);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, palette.highlightText);
  TextOutW(dc, x, y, selected.c_str(), static_cast<int>(selected.size()));
}

void PaintMenuFrame(HWND menuWindow, const Palette& palette) {
  RECT frame;
  GetWindowRect(menuWindow, &frame);
  RECT client;
  GetClientRect(menuWindow, &client);
  MapWindowPoints(menuWindow, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -frame.left, -frame.top);
  OffsetRect(&frame, -frame.left, -frame.top);
  WindowDc dc(menuWindow, WindowDc::Area::WholeWindow);
  if (!dc) return;
  {
    SavedDc saved(dc.Get());
    ExcludeClipRect(dc.Get(), client.left, client.top, client.right, client.bottom);
    FillSolid(dc.Get(), frame, palette.window);
  }
  // The outer edge even where the menu draws its frame inside its client
  // area (Wine's has no non-client area).
  FrameSolid(dc.Get(), frame, palette.border);
}

void DrawMenuItem(const DRAWITEMSTRUCT& item, const std::wstring& text, HFONT font, const Palette& palette) {
  SavedDc saved(item.hDC);
  bool lit = (item.itemState & ODS_SELECTED) != 0;
  bool disabled = (item.itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  FillSolid(item.hDC, item.rcItem, lit && !disabled ? palette.highlight : palette.window);
  if (font != nullptr) SelectObject(item.hDC, font);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, disabled ? palette.buttonDisabledText : lit ? palette.highlightText : palette.windowText);
  RECT area = item.rcItem;
  area.left += (area.bottom - area.top) / 2 + 4;
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintGroupFrame(HDC dc, const RECT& frame, const Palette& palette) { FrameSolid(dc, frame, palette.border); }

std::optional<LRESULT> PaintInstead(HWND window, UINT message, WPARAM wParam, const std::function<void(HDC)>& paint) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PRINTCLIENT:
      paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_PAINT: {
      PaintDc dc(window, reinterpret_cast<HDC>(wParam));
      paint(dc.Get());
      return 0;
    }
    default:
      return std::nullopt;
  }
}

void ColourTitleBar(HWND window, COLORREF caption, COLORREF text) {
  // Loaded when needed: systems without the window manager's colour
  // attributes (or without the library) simply keep their title bar.
  struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
  };
  std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule> dwm(
      LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!dwm) return;
  using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  auto setAttribute = reinterpret_cast<SetAttribute>(
      reinterpret_cast<void*>(GetProcAddress(dwm.get(), "DwmSetWindowAttribute")));
  if (setAttribute == nullptr) return;
  constexpr DWORD kCaptionColour = 35;  // DWMWA_CAPTION_COLOR
  constexpr DWORD kTextColour = 36;     // DWMWA_TEXT_COLOR
  setAttribute(window, kCaptionColour, &caption, sizeof caption);
  setAttribute(window, kTextColour, &text, sizeof text);
}

}  // namespace win32
