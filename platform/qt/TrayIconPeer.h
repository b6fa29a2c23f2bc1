// SPDX-License-Identifier: MIT
#pragma once
// The peer of the tray icon: Qt's system tray icon with the popup menu's
// items. On an XEmbed tray Qt pops the menu up on the right button's press
// and reports double clicks of the left button only; the program's icon
// answers the right button's release and a double click with any button, so
// a filter takes every mouse button event from Qt's tray widget.
//
// Where a StatusNotifier host draws the icon (KDE Plasma, GNOME's
// AppIndicator extension, Wayland panels), Qt exports the menu over D-Bus
// and re-registers the icon when the watcher comes back, but that protocol
// has no double click: the host's click (primary activation) stands for it.
//
// When the tray goes away (the XEmbed tray's window, or the StatusNotifier
// watcher, leaves), the tray icon is told, so that a window hidden to it
// comes back.
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

class QDBusServiceWatcher;

#include "controls/TrayIcon.h"
#include "platform/qt/Platform.h"

namespace qtplatform {

// Mouse events on the widget Qt docks into an XEmbed tray.
class TrayMouseFilter : public QObject {
 public:
  std::function<void()> popUpMenu;
  std::function<void()> doubleClicked;
  // Qt's tray widget was shown (docked into a tray).
  std::function<void(QObject*)> trayWidgetShown;
  // Qt's tray widget carries this object name.
  static bool IsTrayWidget(const QObject* object);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TrayIconPeer : public controls::ComponentPeer {
 public:
  TrayIconPeer(QtPlatform& platform, controls::TrayIcon& tray);
  ~TrayIconPeer() override;
  void Changed(controls::Property property) override;

  QSystemTrayIcon& Native() { return icon_; }
  QMenu& Menu() { return menu_; }

 private:
  void WatchForStatusNotifierWatcher();
  static bool HasXEmbedTray();
  void WatchForXEmbedTray();
  void Activate(controls::MenuItem& item, const QAction& action);

  QtPlatform& platform_;
  controls::TrayIcon& tray_;
  QMenu menu_;
  QSystemTrayIcon icon_;
  TrayMouseFilter filter_;
  // Qt registers the icon with the StatusNotifier watcher once; this tells
  // when a watcher comes (back) so that the icon is registered with it.
  std::unique_ptr<QDBusServiceWatcher> statusNotifierWatcher_;
  // The widget docked in the XEmbed tray, and the timer its end starts.
  QPointer<QObject> dockedWidget_;
  QTimer xembedTrayChanged_;
  // The menu items run in this pass of the event loop.
  std::set<controls::MenuItem*> activatedThisPass_;
};

}  // namespace qtplatform
