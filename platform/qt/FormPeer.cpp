// SPDX-License-Identifier: MIT
#include "platform/qt/FormPeer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "platform/qt/Accessibility.h"
#include "platform/qt/QtText.h"
#include "platform/qt/X11Window.h"

namespace qtplatform {

FormWindow::FormWindow(controls::Form& form)
    : QWidget(nullptr, form.MinimizeOnly() ? Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                  Qt::WindowMinimizeButtonHint
                                            : Qt::Window),
      form_(form) {
  PresentAs(*this, AccessibleKind::Window);
  // The default button answers Enter from any field; the field keeps the focus.
  qApp->installEventFilter(this);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The title bar has no close button, but the desktop can still ask (a
  // window list, the end of the session): that closes the form as Exit does.
  // At the end of the session Qt asks every window while the session
  // manager waits: a refused close would hold the end up (or cancel it), so
  // it is agreed to at once.
  if (qApp->isSavingSession()) {
    event->accept();
  } else {
    event->ignore();
  }
  form_.Close();
}

void FormWindow::showEvent(QShowEvent* event) {
  // The native window exists by now and is not yet mapped, so the window
  // manager reads these hints when it first manages it.
  if (form_.MinimizeOnly()) AskForTitleAndMinimiseOnly(*this);
  QWidget::showEvent(event);
}

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !form_.FixedBorder()) return;
  // A window of fixed size is neither maximised nor full-screen, but a
  // desktop may make it so anyway (under Wayland Qt's own title bar offers
  // maximise whatever the window asks for). A Wayland compositor then wants
  // the window at the size it names, and ends a client that keeps another
  // one; the window asks at once to be normal again, keeping its size.
  constexpr Qt::WindowStates kSized = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (!(windowState() & kSized)) return;
  const bool wayland = QGuiApplication::platformName() == QStringLiteral("wayland");
  if (wayland) hide();
  setWindowState(windowState() & ~kSized);
  if (wayland) show();
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Ctrl+Shift+Tab arrives as a Backtab. A filter, not a QShortcut: under
  // X11 the shortcut for Ctrl+Shift+Tab never fires.
  const bool turnPage = (key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
  if (!enter && !turnPage) return false;
  // Popups (the open drop-down list) are windows of their own and keep their keys.
  if (static_cast<QWidget*>(watched)->window() != this) return false;
  if (enter) {
    form_.PressEnter();
  } else {
    form_.TurnPage(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
  }
  return true;
}

FormPeer::FormPeer(QtPlatform& platform, controls::Form& form)
    : ControlPeer(platform, form, new FormWindow(form)), form_(form) {
  QWidget* window = Widget();
  window->setWindowTitle(ToQString(form.Caption()));
  window->setWindowIcon(platform.IconResource(form.WindowIcon()));
  window->setAutoFillBackground(true);
  const QSize client(platform.Scaled(form, form.ClientWidth()), platform.Scaled(form, form.ClientHeight()));
  if (form.FixedBorder()) {
    window->setFixedSize(client);
  } else {
    window->resize(client);
  }
  ApplyFont();
  notification_ = PresentedAs(new QWidget(window), AccessibleKind::Notification);
  notification_->hide();
  handle_ = platform.Windows().Add(window, WindowRole::Form);
}

FormPeer::~FormPeer() { platform_.Windows().Remove(handle_); }

void FormPeer::Changed(controls::Property property) {
  QWidget* window = Widget();
  if (window == nullptr) return;
  switch (property) {
    case controls::Property::Visible:
      if (form_.Visible()) {
        ShowFirstTime();
        window->show();
      } else {
        window->hide();
      }
      break;
    case controls::Property::Caption:
      window->setWindowTitle(ToQString(form_.Caption()));
      break;
    case controls::Property::Announcement:
      if (notification_) SayThrough(*notification_, ToQString(form_.Announcement()));
      break;
    case controls::Property::Focus:
      if (ControlPeer* peer = platform_.PeerOf(form_.ActiveControl())) {
        if (QWidget* target = peer->FocusWidget()) target->setFocus(Qt::OtherFocusReason);
      }
      break;
    default:
      ControlPeer::Changed(property);
  }
}

void FormPeer::ShowFirstTime() {
  if (shownBefore_) return;
  shownBefore_ = true;
  ChainTabOrder();
  QWidget* window = Widget();
  if (form_.CentredOnDesktop()) {
    QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
      QRect frame = window->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      window->move(frame.topLeft());
    }
  }
}

// Tab moves through the form's chain of stops; Qt itself passes over the
// widgets that cannot take the focus.
void FormPeer::ChainTabOrder() {
  std::vector<QWidget*> chain;
  for (controls::Control* control : form_.TabOrderChain()) {
    if (ControlPeer* peer = platform_.PeerOf(control)) {
      for (QWidget* stop : peer->TabStops()) chain.push_back(stop);
    }
  }
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

PeerPointer QtPlatform::CreateFormPeer(controls::Form& form) { return std::make_unique<FormPeer>(*this, form); }

}  // namespace qtplatform
