// SPDX-License-Identifier: MIT
#include "platform/win32/PushButton.h"

namespace win32 {

namespace {

HWND OwnerDrawn(HWND button) {
  const LONG style = GetWindowLongW(button, GWL_STYLE);
  if ((style & BS_TYPEMASK) != BS_OWNERDRAW) {
    SetWindowLongW(button, GWL_STYLE, (style & ~static_cast<LONG>(BS_TYPEMASK)) | BS_OWNERDRAW);
  }
  return button;
}

}  // namespace

StyledPushButton::StyledPushButton(HWND button, std::function<bool()> answersEnter)
    : button_(OwnerDrawn(button)),
      answersEnter_(std::move(answersEnter)),
      hot_(button_,
           [this](POINT point) {
             RECT client;
             GetClientRect(button_, &client);
             return PtInRect(&client, point) ? 0 : HotPart::kNone;
           }),
      accessibleState_(std::make_unique<AddedState>(
          button_, [this] { return answersEnter_() ? static_cast<LONG>(STATE_SYSTEM_DEFAULT) : 0L; })),
      defaultLike_(button_, [this](UINT message, WPARAM wParam, LPARAM lParam) {
        hot_.See(message, wParam, lParam);
        if (message == WM_DESTROY) accessibleState_.reset();
        return AnswerAsPushButton(message, lParam);
      }) {}

void StyledPushButton::Draw(const DRAWITEMSTRUCT& item, const std::wstring& caption, HFONT font,
                            const Palette& palette) const {
  ButtonLook look;
  look.pressed = (item.itemState & ODS_SELECTED) != 0;
  look.focused = (item.itemState & ODS_FOCUS) != 0;
  look.disabled = (item.itemState & ODS_DISABLED) != 0;
  look.hot = hot_.Part() != HotPart::kNone;
  look.isDefault = answersEnter_();
  DrawButton(item.hDC, item.rcItem, caption, font, look, palette);
}

std::optional<LRESULT> StyledPushButton::AnswerAsPushButton(UINT message, LPARAM lParam) const {
  switch (message) {
    case WM_GETDLGCODE:
      return static_cast<LRESULT>(DLGC_BUTTON | (answersEnter_() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON));
    case BM_SETSTYLE:
      if (lParam != 0) InvalidateRect(button_, nullptr, FALSE);
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace win32
