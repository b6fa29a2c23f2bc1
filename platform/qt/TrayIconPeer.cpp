// SPDX-License-Identifier: MIT
#include "platform/qt/TrayIconPeer.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QMouseEvent>

#include "controls/Menu.h"
#include "platform/qt/QtText.h"

namespace qtplatform {

bool TrayMouseFilter::IsTrayWidget(const QObject* object) {
  return object->isWidgetType() && object->objectName() == QStringLiteral("QSystemTrayIconSys");
}

bool TrayMouseFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Show && trayWidgetShown && IsTrayWidget(watched)) trayWidgetShown(watched);
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick) {
    return false;
  }
  if (!IsTrayWidget(watched)) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonDblClick) {
    if (doubleClicked) doubleClicked();
    return true;
  }
  // Qt would pop its menu up on the right button's press and report a
  // single click of the left one as an activation; the release of the right
  // button pops ours, and single clicks do nothing.
  if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton && popUpMenu) popUpMenu();
  return true;
}

TrayIconPeer::TrayIconPeer(QtPlatform& platform, controls::TrayIcon& tray) : platform_(platform), tray_(tray) {
  if (controls::PopupMenu* popup = tray.Menu()) {
    for (controls::MenuItem* item : popup->Items()) {
      QAction* action = menu_.addAction(ToQString(item->Caption()));
      QObject::connect(action, &QAction::triggered, action, [this, item, action] { Activate(*item, *action); });
    }
  }
  // Trays that draw the menu themselves (StatusNotifier hosts) take it from here.
  icon_.setContextMenu(&menu_);
  // The filter keeps single clicks on an XEmbed icon from Qt, so a trigger
  // comes only from a host's primary activation.
  QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) tray_.DoubleClick();
  });
  filter_.popUpMenu = [this] {
    // Like a Windows tray menu: the application comes forward, the menu
    // opens at the cursor.
    menu_.activateWindow();
    menu_.popup(QCursor::pos());
  };
  filter_.doubleClicked = [this] { tray_.DoubleClick(); };
  qApp->installEventFilter(&filter_);
  WatchForStatusNotifierWatcher();
  WatchForXEmbedTray();
  Changed(controls::Property::Hint);
  Changed(controls::Property::Icon);
  Changed(controls::Property::Visible);
}

void TrayIconPeer::WatchForStatusNotifierWatcher() {
  static const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Qt chose the StatusNotifier protocol at start only if a watcher was
  // there; an XEmbed icon has nothing to register.
  if (!bus.isConnected() || bus.interface() == nullptr || !bus.interface()->isServiceRegistered(kWatcher)) return;
  statusNotifierWatcher_ = std::make_unique<QDBusServiceWatcher>(
      kWatcher, bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(statusNotifierWatcher_.get(), &QDBusServiceWatcher::serviceRegistered, &icon_, [this] {
    // Showing the icon anew registers it with the watcher there is now.
    if (!icon_.isVisible()) return;
    icon_.hide();
    icon_.show();
  });
  // The watcher is the panel's (or goes with it): without it no host shows the icon.
  QObject::connect(statusNotifierWatcher_.get(), &QDBusServiceWatcher::serviceUnregistered, &icon_, [this] {
    if (icon_.isVisible()) tray_.HostLost();
  });
}

// XEmbed trays are an X11 protocol; elsewhere Qt's fallback icon has nowhere to go.
bool TrayIconPeer::HasXEmbedTray() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

void TrayIconPeer::WatchForXEmbedTray() {
  // Qt makes the widget it docks anew for each tray and destroys it when
  // that tray's window goes away (or the icon is hidden). The look at the
  // tray comes once Qt has taken the change in: a new tray already there
  // gets the icon again by itself.
  xembedTrayChanged_.setSingleShot(true);
  xembedTrayChanged_.setInterval(0);
  QObject::connect(&xembedTrayChanged_, &QTimer::timeout, &icon_, [this] {
    if (icon_.isVisible() && !QSystemTrayIcon::isSystemTrayAvailable()) tray_.HostLost();
  });
  filter_.trayWidgetShown = [this](QObject* widget) {
    if (widget == dockedWidget_) return;
    dockedWidget_ = widget;
    QObject::connect(widget, &QObject::destroyed, &xembedTrayChanged_, [this] { xembedTrayChanged_.start(); });
  };
}

void TrayIconPeer::Activate(controls::MenuItem& item, const QAction& action) {
  // A panel's one request can carry the same click many times over (a
  // dbusmenu EventGroup of a thousand "clicked" events, all delivered in one
  // pass of the event loop), and an item that is not shown cannot be
  // clicked at all. Each item runs once per pass: the pass ends with the
  // queued call that forgets what ran, queued after every click delivered
  // with the first.
  if (!action.isVisible() || !action.isEnabled()) return;
  if (!activatedThisPass_.insert(&item).second) return;
  if (activatedThisPass_.size() == 1) {
    QMetaObject::invokeMethod(&menu_, [this] { activatedThisPass_.clear(); }, Qt::QueuedConnection);
  }
  item.Click();
}

TrayIconPeer::~TrayIconPeer() {
  qApp->removeEventFilter(&filter_);
  icon_.hide();
}

void TrayIconPeer::Changed(controls::Property property) {
  switch (property) {
    case controls::Property::Hint:
      icon_.setToolTip(ToQString(tray_.Hint()));
      break;
    case controls::Property::Icon:
      icon_.setIcon(platform_.IconResource(tray_.IconImage()));
      break;
    case controls::Property::Visible:
      // Where Qt would fall back to an XEmbed tray on a platform that has
      // none (Wayland with no StatusNotifier watcher), there is nothing to
      // show the icon in and showing it only makes Qt warn.
      icon_.setVisible(tray_.Visible() && (HasXEmbedTray() || QSystemTrayIcon::isSystemTrayAvailable()));
      break;
    default:
      break;
  }
}

controls::Platform::PeerPointer QtPlatform::CreateTrayIconPeer(controls::TrayIcon& trayIcon) {
  return std::make_unique<TrayIconPeer>(*this, trayIcon);
}

}  // namespace qtplatform
