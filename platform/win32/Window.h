// SPDX-License-Identifier: MIT
#pragma once
// What every native peer shares: the window classes of our own, the peer
// behind a native window, the routing of a control's notifications from its
// parent window to its peer, and a hidden helper window with a handler.
#include "platform/win32/WindowsApi.h"

#include <functional>
#include <optional>
#include <vector>

#include "controls/Component.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Style.h"

namespace win32 {

inline constexpr wchar_t kFormClass[] = L"VelmoraForm";
inline constexpr wchar_t kContainerClass[] = L"VelmoraContainer";
inline constexpr wchar_t kApplicationClass[] = L"VelmoraApplication";
inline constexpr wchar_t kTimerClass[] = L"VelmoraTimer";
inline constexpr wchar_t kTrayIconClass[] = L"VelmoraTrayIcon";

// Registers the container class and the common controls used (once); the
// form's class is registered by the form's peer, whose procedure it has.
void RegisterWindowClasses();
// Registers a window class of ours, with the program's pointer and icons.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background);
HINSTANCE ProgramInstance();

// The pointer and the program's icon in both sizes, which every class of
// ours and the form show, loaded once and shared: each load asks the system
// for its metrics, and a class given no small icon has one made from the
// large one.
struct ProgramImages {
  HCURSOR cursor;
  HICON icon;
  HICON smallIcon;
};
const ProgramImages& SharedProgramImages();

// The applied style, for every window of the platform (while one lives).
StyleColours& CurrentStyleColours();

class WindowPeer : public controls::ComponentPeer {
 public:
  WindowPeer() = default;
  ~WindowPeer() override;
  WindowPeer(const WindowPeer&) = delete;
  WindowPeer& operator=(const WindowPeer&) = delete;

  HWND Window() const { return window_.get(); }
  os::WindowHandle Handle() const override { return reinterpret_cast<os::WindowHandle>(window_.get()); }
  // The window that holds this control's children.
  virtual HWND ChildArea() const { return window_.get(); }

  // A message to a window of our form class, before the default handling;
  // none when that applies.
  virtual std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    (void)message;
    (void)wParam;
    (void)lParam;
    return std::nullopt;
  }
  // A WM_COMMAND notification from the native control.
  virtual void Command(WORD code) { (void)code; }
  // A WM_NOTIFY notification from the native control.
  virtual LRESULT Notify(const NMHDR& header) {
    (void)header;
    return 0;
  }
  // WM_CTLCOLOR*: sets the colours on the device context and returns the
  // background brush, or null for the system's colours.
  virtual HBRUSH ControlColour(HDC dc);
  // Draws a window of our own container class (after its face is erased).
  virtual void Paint(HDC dc) { (void)dc; }
  // WM_DRAWITEM for an owner-drawn control (or one of its items); false
  // leaves it to the system.
  virtual bool DrawItem(const DRAWITEMSTRUCT& item) {
    (void)item;
    return false;
  }
  // The window holding this control got a new client size.
  virtual void ParentResized(int width, int height) {
    (void)width;
    (void)height;
  }

 protected:
  // The peer takes ownership of the window and answers for it.
  void Adopt(HWND window);
  // Another native window whose notifications this peer answers.
  void Route(HWND window);

 private:
  UniqueWindow window_;
  // Every window this peer answers for.
  std::vector<HWND> routed_;
};

// The peer answering for a native window, or null.
WindowPeer* PeerOf(HWND window);
// The window of a control's peer, or null before it has one: the peer of
// every control is a WindowPeer, whose Handle() is its window.
inline HWND WindowOf(const controls::Control& control) {
  return control.Peer() != nullptr ? reinterpret_cast<HWND>(control.Peer()->Handle()) : nullptr;
}

// The part of a window procedure that every window holding controls shares:
// notifications go to the control's peer, colours and the face come from the
// style. True when the message was handled (result set).
bool RouteToControls(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// A hidden window that hands its messages to a function: top-level where it
// must hear broadcasts such as "TaskbarCreated" (the tray icon's, the
// application's), else message-only (the timer's), which the system neither
// places on a screen nor tells the desktop about.
class HelperWindow {
 public:
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;
  enum class Kind { TopLevel, MessageOnly };
  HelperWindow(const wchar_t* className, const wchar_t* title, DWORD style, Handler handler,
               Kind kind = Kind::TopLevel);
  ~HelperWindow();
  HelperWindow(const HelperWindow&) = delete;
  HelperWindow& operator=(const HelperWindow&) = delete;
  HWND Get() const { return window_.get(); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  Handler handler_;
  UniqueWindow window_;
};

}  // namespace win32
