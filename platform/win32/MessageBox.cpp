// SPDX-License-Identifier: MIT
#include "platform/win32/MessageBox.h"

#include <cwchar>
#include <memory>
#include <vector>

#include "platform/win32/Painting.h"
#include "platform/win32/PushButton.h"
#include "platform/win32/Subclass.h"

namespace win32 {

namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[32] = {};
  return GetClassNameW(window, name, 32) > 0 ? name : L"";
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Styles the first dialog made on this thread while it lives: the message
// box's. MessageBoxW makes its dialog itself, so the box is caught as it is
// created, by a hook on this thread only, which goes with this object
// whichever way the call ends.
class BoxStyle {
 public:
  explicit BoxStyle(const StyleColours& colours)
      : colours_(colours), outer_(Current()), hook_(SetWindowsHookExW(WH_CBT, &BoxStyle::Hook, nullptr,
                                                                      GetCurrentThreadId())) {
    Current() = this;
  }
  ~BoxStyle() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    Current() = outer_;
  }
  BoxStyle(const BoxStyle&) = delete;
  BoxStyle& operator=(const BoxStyle&) = delete;

 private:
  // The newest of these on the thread: a box shown while another is up (its
  // modal loop goes on running the window's timers) is that one's.
  static BoxStyle*& Current() {
    thread_local BoxStyle* current = nullptr;
    return current;
  }

  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    BoxStyle* style = Current();
    if (code == HCBT_CREATEWND && style != nullptr && style->box_ == nullptr) {
      auto window = reinterpret_cast<HWND>(wParam);
      if (ClassOf(window) == L"#32770") style->Wear(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // From the box's first message on: its face and its text in the style's
  // colours; its buttons once the box has made and placed them.
  void Wear(HWND box) {
    box_ = box;
    face_ = std::make_unique<Subclass>(box, [this](UINT message, WPARAM wParam, LPARAM lParam) {
      return Answer(message, wParam, lParam);
    });
  }

  std::optional<LRESULT> Answer(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_INITDIALOG: {
        const LRESULT result = face_->Default(message, wParam, lParam);
        DressButtons();
        // Painted whole by us, so the face never covers its controls.
        SetWindowLongW(box_, GWL_STYLE, GetWindowLongW(box_, GWL_STYLE) | WS_CLIPCHILDREN);
        ColourTitleBar(box_, colours_.Colours().window, colours_.Colours().windowText);
        return result;
      }
      case WM_CTLCOLORDLG:
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
        return reinterpret_cast<LRESULT>(PaintWith(reinterpret_cast<HDC>(wParam), colours_.Window()));
      case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        for (const auto& button : buttons_) {
          if (button->Window() != item.hwndItem) continue;
          const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
          button->Draw(item, TextOf(item.hwndItem), font, colours_.Colours());
          return TRUE;
        }
        return std::nullopt;
      }
      default:
        // The whole face in one colour, where the system may paint a panel
        // of its own behind the text.
        return PaintInstead(box_, message, wParam, [this](HDC dc) {
          RECT client;
          GetClientRect(box_, &client);
          FillSolid(dc, client, colours_.Window().background);
        });
    }
  }

  // The box's push buttons, drawn as the window's are; the one Enter
  // presses is the dialog's default.
  void DressButtons() {
    for (HWND child = GetWindow(box_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      const LONG type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
      if (ClassOf(child) != L"Button" || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)) continue;
      HWND box = box_;
      buttons_.push_back(std::make_unique<StyledPushButton>(child, [box, child] {
        const LRESULT id = SendMessageW(box, DM_GETDEFID, 0, 0);
        return HIWORD(id) == DC_HASDEFID && static_cast<int>(LOWORD(id)) == GetDlgCtrlID(child);
      }));
    }
  }

  const StyleColours& colours_;
  BoxStyle* outer_;
  HHOOK hook_;
  HWND box_ = nullptr;
  std::unique_ptr<Subclass> face_;
  std::vector<std::unique_ptr<StyledPushButton>> buttons_;
};

}  // namespace

int StyledMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, UINT type,
                     const StyleColours& colours) {
  if (!colours.Applied()) return MessageBoxW(owner, text.c_str(), title.c_str(), type);
  BoxStyle style(colours);
  return MessageBoxW(owner, text.c_str(), title.c_str(), type);
}

}  // namespace win32
