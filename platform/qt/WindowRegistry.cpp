// SPDX-License-Identifier: MIT
#include "platform/qt/WindowRegistry.h"

#include <QSystemTrayIcon>

namespace qtplatform {

WindowRegistry::WindowRegistry() : trayAvailable([] { return QSystemTrayIcon::isSystemTrayAvailable(); }) {}

os::WindowHandle WindowRegistry::Add(QWidget* window, WindowRole role) {
  auto handle = static_cast<os::WindowHandle>(window->winId());
  Entry& entry = windows_[handle];
  entry.window = window;
  entry.role = role;
  return handle;
}

void WindowRegistry::Remove(os::WindowHandle handle) { windows_.erase(handle); }

QWidget* WindowRegistry::Find(os::WindowHandle handle) const {
  auto it = windows_.find(handle);
  return it != windows_.end() ? it->second.window.data() : nullptr;
}

bool WindowRegistry::Show(os::WindowHandle handle, int command) {
  auto it = windows_.find(handle);
  if (it == windows_.end() || it->second.window.isNull()) return false;
  Entry& entry = it->second;
  QWidget* window = entry.window;
  const bool wasVisible = window->isVisible();
  if (command == os::kSwHide) {
    // Where the window's own area is (not its frame), while the window
    // manager still frames it. A window manager may leave a withdrawn window
    // where its frame was (GNOME's does): shown from there, the window would
    // come back higher by its title bar each time.
    if (wasVisible && entry.role == WindowRole::Form) entry.placeWhenHidden = window->geometry().topLeft();
    if (entry.role == WindowRole::Form && !trayAvailable()) {
      // With no notification area nothing could bring a hidden window back
      // (and a running countdown with it), so it goes to the taskbar instead.
      entry.minimisedForHide = true;
      window->showMinimized();
    } else {
      window->hide();
    }
    return wasVisible;
  }
  if (!wasVisible && entry.placeWhenHidden) window->setGeometry(QRect(*entry.placeWhenHidden, window->size()));
  if (entry.minimisedForHide) {
    entry.minimisedForHide = false;
    window->showNormal();
  } else {
    // A window the user minimised (its title bar's button) would come back
    // minimised: X11 maps it again in the state it was left in. Whoever asks
    // to see the window must see it.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
  }
  return wasVisible;
}

std::int32_t WindowRegistry::ExStyle(os::WindowHandle handle) const {
  auto it = windows_.find(handle);
  return it != windows_.end() ? it->second.exStyle : 0;
}

std::int32_t WindowRegistry::SetExStyle(os::WindowHandle handle, std::int32_t style) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return 0;
  Entry& entry = it->second;
  const std::int32_t previous = entry.exStyle;
  entry.exStyle = style;
  const bool tool = (style & os::kWsExToolWindow) != 0;
  QWidget* window = entry.window;
  if (window != nullptr && window->windowFlags().testFlag(Qt::Tool) != tool) {
    // Changing the flags re-creates the window hidden; a shown one comes back.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::Tool, tool);
    if (visible) window->show();
  }
  return previous;
}

}  // namespace qtplatform
