// SPDX-License-Identifier: MIT
#pragma once
// The native windows the program names by handle: the application's own
// hidden window and every form's window. Handles are the windows' native
// ids from when they were registered; the registry also keeps the extended
// window style of each, since X11 windows have none of their own.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "os/OperatingSystem.h"

namespace qtplatform {

enum class WindowRole { Application, Form };

class WindowRegistry {
 public:
  WindowRegistry();

  os::WindowHandle Add(QWidget* window, WindowRole role);
  void Remove(os::WindowHandle handle);
  QWidget* Find(os::WindowHandle handle) const;

  // ShowWindow: true when the window was visible before.
  bool Show(os::WindowHandle handle, int command);
  std::int32_t ExStyle(os::WindowHandle handle) const;
  // Keeps the style; the tool-window flag keeps the window off the taskbar.
  // Returns the previous style.
  std::int32_t SetExStyle(os::WindowHandle handle, std::int32_t style);

  // Whether the desktop has a notification area; replaced in tests.
  std::function<bool()> trayAvailable;

 private:
  struct Entry {
    QPointer<QWidget> window;
    WindowRole role = WindowRole::Form;
    std::int32_t exStyle = 0;
    bool minimisedForHide = false;
    // A form's place on the screen when it was last hidden.
    std::optional<QPoint> placeWhenHidden;
  };
  std::map<os::WindowHandle, Entry> windows_;
};

}  // namespace qtplatform
