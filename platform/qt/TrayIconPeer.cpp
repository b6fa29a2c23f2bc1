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
      QObject::connect(action, &QAction::triggered, action, [item] { item->Click(); });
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
  statusNotifierWatcher_ =
      std::make_unique<QDBusServiceWatcher>(kWatcher, bus, QDBusServiceWatcher::WatchForRegistration);
  QObject::connect(statusNotifierWatcher_.get(), &QDBusServiceWatcher::serviceRegistered, &icon_, [this] {
    // Showing the icon anew registers it with the watcher there is now.
    if (!icon_.isVisible()) return;
    icon_.hide();
    icon_.show();
  });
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
      icon_.setVisible(tray_.Visible());
      break;
    default:
      break;
  }
}

}  // namespace qtplatform
