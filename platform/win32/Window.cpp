// SPDX-License-Identifier: MIT
#include "platform/win32/Window.h"

#include "platform/win32/PlatformState.h"

namespace win32 {

namespace {

LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RouteToControls(window, message, wParam, lParam, result)) return result;
  if (message == WM_SIZE) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      if (WindowPeer* peer = PeerOf(child)) peer->ParentResized(LOWORD(lParam), HIWORD(lParam));
    }
  }
  if (message == WM_PAINT) {
    PaintDc dc(window);
    if (WindowPeer* peer = PeerOf(window)) peer->Paint(dc.Get());
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
  const ProgramImages& images = SharedProgramImages();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ProgramInstance();
  windowClass.hCursor = images.cursor;
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  windowClass.hIcon = images.icon;
  windowClass.hIconSm = images.smallIcon;
  RegisterClassExW(&windowClass);
}

HINSTANCE ProgramInstance() { return GetModuleHandleW(nullptr); }

const ProgramImages& SharedProgramImages() {
  static const ProgramImages images{
      LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)),
      LoadIconW(ProgramInstance(), L"MAINICON"),
      static_cast<HICON>(LoadImageW(ProgramInstance(), L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED)),
  };
  return images;
}

StyleColours& CurrentStyleColours() { return CurrentPlatformState()->style; }

void RegisterWindowClasses() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                                       ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClass(kContainerClass, ContainerProcedure, GetSysColorBrush(COLOR_BTNFACE));
    return true;
  }();
  (void)registered;
}

WindowPeer::~WindowPeer() {
  // Before the windows go: nothing they say on the way out reaches a peer
  // that is half gone.
  PlatformState* state = CurrentPlatformState();
  if (state == nullptr) return;
  for (HWND window : routed_) {
    auto it = state->peers.find(window);
    if (it != state->peers.end() && it->second == this) state->peers.erase(it);
  }
}

void WindowPeer::Adopt(HWND window) {
  window_.reset(window);
  Route(window);
}

void WindowPeer::Route(HWND window) {
  if (window == nullptr) return;
  CurrentPlatformState()->peers[window] = this;
  routed_.push_back(window);
}

HBRUSH WindowPeer::ControlColour(HDC dc) {
  const StyleColours& theme = CurrentStyleColours();
  if (!theme.Applied()) return nullptr;
  return PaintWith(dc, theme.Window());
}

WindowPeer* PeerOf(HWND window) {
  PlatformState* state = CurrentPlatformState();
  if (window == nullptr || state == nullptr) return nullptr;
  auto it = state->peers.find(window);
  return it != state->peers.end() ? it->second : nullptr;
}

bool RouteToControls(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      if (WindowPeer* peer = PeerOf(reinterpret_cast<HWND>(lParam))) {
        peer->Command(HIWORD(wParam));
        result = 0;
        return true;
      }
      return false;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (WindowPeer* peer = PeerOf(header->hwndFrom)) {
        result = peer->Notify(*header);
        return true;
      }
      return false;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      WindowPeer* peer = PeerOf(item->hwndItem);
      if (peer == nullptr || !peer->DrawItem(*item)) return false;
      result = TRUE;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      HBRUSH brush = nullptr;
      if (WindowPeer* peer = PeerOf(reinterpret_cast<HWND>(lParam))) {
        brush = peer->ControlColour(dc);
      } else if (CurrentStyleColours().Applied()) {
        // A part of a control that has no peer of its own: a combo box's list.
        brush = PaintWith(dc, CurrentStyleColours().Edit());
      }
      if (brush == nullptr) return false;
      result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    case WM_ERASEBKGND: {
      if (!CurrentStyleColours().Applied()) return false;
      RECT area;
      GetClientRect(window, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, CurrentStyleColours().Window().brush);
      result = 1;
      return true;
    }
    default:
      return false;
  }
}

HelperWindow::HelperWindow(const wchar_t* className, const wchar_t* title, DWORD style, Handler handler, Kind kind)
    : handler_(std::move(handler)) {
  RegisterWindowClasses();
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExW(ProgramInstance(), className, &existing)) RegisterWindowClass(className, Procedure, nullptr);
  HWND parent = kind == Kind::MessageOnly ? HWND_MESSAGE : nullptr;
  window_.reset(Created(CreateWindowExW(0, className, title, style, 0, 0, 0, 0, parent, nullptr, ProgramInstance(), this)));
}

HelperWindow::~HelperWindow() {
  // No message reaches the handler once the window is on its way out.
  if (window_ != nullptr) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK HelperWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<HelperWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && self->handler_) {
    if (std::optional<LRESULT> result = self->handler_(message, wParam, lParam)) return *result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace win32
