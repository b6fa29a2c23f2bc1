// SPDX-License-Identifier: MIT
#include "platform/win32/FormPeer.h"

#include <vector>

#include "controls/Application.h"
#include "controls/Kinds.h"
#include "platform/win32/Painting.h"
#include "platform/win32/Platform.h"
#include "platform/win32/WideText.h"

namespace win32 {

namespace {

// Builds the native top-level window behind a form and keeps the two in step. The constructor
// turns the form's settings into styles and a scaled frame, creates the window hidden and attaches
// the peer. From then on FormProcedure offers messages to the peer, then to the controls, then to
// Windows, while Changed carries the form's property changes the other way. The last focused
// window is shared state: ControlFocused and deactivation record it, and RestoreFocus puts it
// back. Tab order is set just before the first showing, so controls need their windows by then.
DWORD FormStyle(const controls::Form& form) {
  DWORD style = WS_CAPTION | WS_CLIPCHILDREN;
  // Minimise only, and no system menu: the title bar then carries the
  // caption and no buttons at all, so there is no close box.
  if (form.MinimizeOnly()) {
    style |= WS_MINIMIZEBOX;
  } else {
    style |= WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  }
  if (!form.FixedBorder()) style |= WS_THICKFRAME;
  return style;
}

// Puts the children of every container in tab order (the dialog manager's
// Tab key follows the windows' order).
void ArrangeTabOrder(const controls::Control& container) {
  HWND previous = HWND_TOP;
  for (controls::Control* child : controls::ChildrenInTabOrder(container)) {
    HWND window = WindowOf(*child);
    if (window == nullptr) continue;
    SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = window;
    ArrangeTabOrder(*child);
  }
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (WindowPeer* peer = PeerOf(window)) {
    if (std::optional<LRESULT> result = peer->HandleMessage(message, wParam, lParam)) return *result;
  }
  LRESULT result = 0;
  if (RouteToControls(window, message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFormClass() {
  static const bool registered = [] {
    RegisterWindowClass(kFormClass, FormProcedure, GetSysColorBrush(COLOR_BTNFACE));
    return true;
  }();
  (void)registered;
}

}  // namespace

FormPeer::FormPeer(controls::Form& form, HWND applicationWindow, bool ownTaskbarButton)
    : form_(form),
      scale_{SystemDpi(), form.PixelsPerInch() > 0 ? form.PixelsPerInch() : 96} {
  RegisterWindowClasses();
  RegisterFormClass();
  DWORD style = FormStyle(form);
  DWORD exStyle = WS_EX_CONTROLPARENT | (ownTaskbarButton ? WS_EX_APPWINDOW : 0);
  RECT frame{0, 0, scale_(form.ClientWidth()), scale_(form.ClientHeight())};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  int left = CW_USEDEFAULT;
  int top = CW_USEDEFAULT;
  if (form.CentredOnDesktop()) {
    left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  HWND window = Created(CreateWindowExW(exStyle, kFormClass, Wide(form.Caption()).c_str(), style, left, top, width,
                                        height, ownTaskbarButton ? nullptr : applicationWindow, nullptr,
                                        ProgramInstance(), nullptr));
  Adopt(window);
  const StyleColours& colours = CurrentStyleColours();
  if (colours.Applied()) ColourTitleBar(window, colours.Colours().window, colours.Colours().windowText);
  const ProgramImages& images = SharedProgramImages();
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(images.icon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(images.smallIcon));
}

FormPeer::~FormPeer() {
  // The window goes before the fonts its controls were drawn with.
  if (Window() != nullptr) ShowWindow(Window(), SW_HIDE);
  // (The fonts go with the members, before the window is destroyed by the
  // base; hidden first, it is never redrawn without them.)
}

HFONT FormPeer::FontFor(const controls::Font& font) { return Font(font, scale_(font.height)); }

HFONT FormPeer::DesignFontFor(const controls::Font& font) { return Font(font, font.height); }

HFONT FormPeer::Font(const controls::Font& font, int height) {
  std::wstring key = Wide(font.name) + L"|" + std::to_wstring(height) + (font.bold ? L"|bold" : L"");
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  LOGFONTW description{};
  description.lfHeight = height;
  description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  // The face decides; the character set must not push the mapper to
  // another font that lacks the Chinese glyphs.
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfOutPrecision = OUT_DEFAULT_PRECIS;
  description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  description.lfQuality = DEFAULT_QUALITY;
  std::wstring face = Wide(font.name).substr(0, LF_FACESIZE - 1);
  std::copy(face.begin(), face.end(), description.lfFaceName);
  HFONT created = Created(CreateFontIndirectW(&description));
  fonts_[key].reset(created);
  return created;
}

void FormPeer::Changed(controls::Property property) {
  switch (property) {
    case controls::Property::Caption:
      SetWindowTextW(Window(), Wide(form_.Caption()).c_str());
      break;
    case controls::Property::Visible:
      if (form_.Visible()) {
        ShowFirstTime();
        ShowWindow(Window(), SW_SHOWNORMAL);
        SetForegroundWindow(Window());
        RestoreFocus();
      } else {
        ShowWindow(Window(), SW_HIDE);
      }
      break;
    case controls::Property::Announcement:
      if (!announcer_) announcer_ = std::make_unique<Announcer>(Window());
      announcer_->Say(form_.Announcement());
      break;
    case controls::Property::Focus:
      if (controls::Control* active = form_.ActiveControl()) {
        if (HWND window = WindowOf(*active)) SetFocus(window);
      }
      break;
    default:
      break;
  }
}

void FormPeer::ControlFocused(controls::Control& control, HWND window) {
  lastFocus_ = window;
  form_.FocusMoved(&control);
}

void FormPeer::ShowFirstTime() {
  if (shown_) return;
  shown_ = true;
  ArrangeTabOrder(form_);
}

void FormPeer::RestoreFocus() {
  // The remembered handle may belong to a window destroyed since, hence IsWindow; otherwise the
  // dialog manager picks a tab stop.
  HWND target = lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : GetNextDlgTabItem(Window(), nullptr, FALSE);
  if (target != nullptr) SetFocus(target);
}

std::optional<LRESULT> FormPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DM_GETDEFID: {
      // Enter from anything but a push button (which says itself that it is
      // the default while focused): the default button, only while it can
      // take the focus; with none, the dialog manager sends IDOK.
      controls::Button* button = form_.DefaultButton();
      HWND window = button != nullptr ? WindowOf(*button) : nullptr;
      if (window == nullptr) return 0;
      return MAKELRESULT(GetDlgCtrlID(window), DC_HASDEFID);
    }
    case WM_COMMAND:
      if (lParam == 0 && LOWORD(wParam) == IDOK) {
        form_.PressEnter();
        return 0;
      }
      return std::nullopt;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Window(), focus)) lastFocus_ = focus;
      } else if (HIWORD(wParam) == 0) {
        RestoreFocus();
      }
      return 0;
    case WM_CLOSE:
      form_.Close();
      return 0;
    case WM_QUERYENDSESSION:
      // The program has nothing to save and never holds up the end of the
      // session.
      return TRUE;
    case WM_ENDSESSION:
      if (wParam != FALSE) {
        // The process may be ended as soon as this returns: the tray icon is
        // taken away now, then the form closes as Exit does.
        for (const auto& component : form_.Components()) {
          if (auto* tray = controls::As<controls::TrayIcon>(component.get())) tray->SetVisible(false);
        }
        form_.Close();
      }
      return 0;
    default:
      return std::nullopt;
  }
}

// The cast is unchecked: the component's owner must be a form whose peer already exists.
FormPeer& FormPeerOf(const controls::Component& component) {
  return *static_cast<FormPeer*>(component.Owner()->Peer());
}

controls::Platform::PeerPointer Win32Platform::CreateFormPeer(controls::Form& form) {
  HWND applicationWindow = application_ != nullptr ? reinterpret_cast<HWND>(application_->Handle()) : nullptr;
  bool ownTaskbarButton = application_ == nullptr || application_->MainFormOnTaskBar();
  return std::make_unique<FormPeer>(form, applicationWindow, ownTaskbarButton);
}

}  // namespace win32
