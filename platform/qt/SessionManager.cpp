// SPDX-License-Identifier: MIT
#include "platform/qt/SessionManager.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariant>
#include <vector>

namespace qtplatform {

namespace {

struct ManagerCall {
  QString method;
  QVariantList arguments;
};

struct Manager {
  QStringList desktops;  // as XDG_CURRENT_DESKTOP names them, compared without case
  QString service;
  QString path;
  QString interface;
  ManagerCall shutDown;
  ManagerCall restart;
  ManagerCall logOff;
  bool replies = true;      // false: its methods send no reply at all
  QString cancelSignal;     // a signal it sends when a program cancels, or empty
};

// The session managers, each checked against the interface it publishes.
// GNOME's Shutdown and Reboot answer only when the session ends or the user
// cancels in its dialog; MATE and Cinnamon keep GNOME's name with older
// methods; KDE's logout takes (confirm, type, mode): no confirmation, and
// the mode "now"; Xfce's calls take "allow saving" (and Logout "show the
// dialog" first) and answer at once, a cancel comes later as a signal;
// LXQt's calls never answer.
const std::vector<Manager>& Managers() {
  static const std::vector<Manager> managers = [] {
    const QString gnome = QStringLiteral("org.gnome.SessionManager");
    const QString gnomePath = QStringLiteral("/org/gnome/SessionManager");
    const QVariant noDialog = QVariant::fromValue(1u);
    return std::vector<Manager>{
        {{QStringLiteral("GNOME"), QStringLiteral("Unity"), QStringLiteral("Budgie")},
         gnome, gnomePath, gnome,
         {QStringLiteral("Shutdown"), {}}, {QStringLiteral("Reboot"), {}}, {QStringLiteral("Logout"), {noDialog}},
         true, QString()},
        {{QStringLiteral("MATE"), QStringLiteral("X-Cinnamon"), QStringLiteral("Cinnamon")},
         gnome, gnomePath, gnome,
         {QStringLiteral("RequestShutdown"), {}}, {QStringLiteral("RequestReboot"), {}},
         {QStringLiteral("Logout"), {noDialog}}, true, QString()},
        {{QStringLiteral("KDE")},
         QStringLiteral("org.kde.ksmserver"), QStringLiteral("/KSMServer"), QStringLiteral("org.kde.KSMServerInterface"),
         {QStringLiteral("logout"), {0, 2, 2}}, {QStringLiteral("logout"), {0, 1, 2}},
         {QStringLiteral("logout"), {0, 0, 2}}, true, QString()},
        {{QStringLiteral("XFCE")},
         QStringLiteral("org.xfce.SessionManager"), QStringLiteral("/org/xfce/SessionManager"),
         QStringLiteral("org.xfce.Session.Manager"),
         {QStringLiteral("Shutdown"), {true}}, {QStringLiteral("Restart"), {true}},
         {QStringLiteral("Logout"), {false, true}}, true, QStringLiteral("ShutdownCancelled")},
        {{QStringLiteral("LXQt")},
         QStringLiteral("org.lxqt.session"), QStringLiteral("/LXQtSession"), QStringLiteral("org.lxqt.session"),
         {QStringLiteral("powerOff"), {}}, {QStringLiteral("reboot"), {}}, {QStringLiteral("logout"), {}}, false, QString()},
    };
  }();
  return managers;
}

int ManagerOf(const QString& desktop) {
  const std::vector<Manager>& managers = Managers();
  for (std::size_t i = 0; i < managers.size(); ++i) {
    if (managers[i].desktops.contains(desktop, Qt::CaseInsensitive)) return static_cast<int>(i);
  }
  return -1;
}

// Errors that say the manager is not there or does not have the call: the
// bus's, never the manager's own answer.
bool MeansAbsent(const QString& error) {
  static const QStringList absent = {
      QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
      QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
      QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
      QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
      QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
  };
  return absent.contains(error);
}

bool MeansNoAnswer(const QString& error) {
  return error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
         error == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
         error == QLatin1String("org.freedesktop.DBus.Error.TimedOut");
}

}  // namespace

QStringList CurrentDesktops(const QString& variable) { return variable.split(u':', Qt::SkipEmptyParts); }

SessionManagerRequest::SessionManagerRequest(QObject* parent, QDBusConnection bus, QStringList desktops,
                                             PowerAction action, int timeoutMs,
                                             std::function<void(const SessionAnswer&)> done)
    : QObject(parent), bus_(std::move(bus)), desktops_(std::move(desktops)), action_(action), timeoutMs_(timeoutMs),
      done_(std::move(done)) {
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, [this] {
    // A manager that answered and then sent no cancel in all that time went
    // on with the action.
    End({listening_ ? SessionAnswer::Kind::kDone : SessionAnswer::Kind::kNoAnswer, QString()});
  });
}

void SessionManagerRequest::Start() {
  if (!bus_.isConnected() || !core::LinuxRouteOf(action_).sessionManagerFirst) {
    End({SessionAnswer::Kind::kAbsent, QString()});
    return;
  }
  TryNext();
}

void SessionManagerRequest::TryNext() {
  manager_ = -1;
  while (next_ < desktops_.size() && manager_ < 0) manager_ = ManagerOf(desktops_[next_++]);
  if (manager_ < 0) {
    End({SessionAnswer::Kind::kAbsent, QString()});
    return;
  }
  // Whether the name has an owner, asked first: the managers that never
  // answer a call cannot tell us by an error that they are not there, and
  // none is started by the bus on our behalf.
  QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("NameHasOwner"));
  ask << Managers()[static_cast<std::size_t>(manager_)].service;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask, timeoutMs_), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<bool> reply = *call;
    if (reply.isError() || !reply.value()) {
      TryNext();
      return;
    }
    Call();
  });
}

void SessionManagerRequest::Call() {
  const Manager& manager = Managers()[static_cast<std::size_t>(manager_)];
  const ManagerCall& call = action_ == PowerAction::ShutDown ? manager.shutDown
                            : action_ == PowerAction::Restart ? manager.restart
                                                               : manager.logOff;
  QDBusMessage message = QDBusMessage::createMethodCall(manager.service, manager.path, manager.interface, call.method);
  message.setArguments(call.arguments);
  message.setAutoStartService(false);
  if (!manager.cancelSignal.isEmpty()) {
    // Listening before the call, so a quick cancel is not missed.
    bus_.connect(manager.service, manager.path, manager.interface, manager.cancelSignal, this, SLOT(Cancelled()));
  }
  deadline_.start(timeoutMs_);
  if (!manager.replies) {
    bus_.send(message);
    // A call to the bus itself, answered after the one sent before it on
    // this connection has left: the action is handed over once it answers.
    QDBusMessage flush = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("/org/freedesktop/DBus"),
                                                        QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("GetId"));
    auto* handed = new QDBusPendingCallWatcher(bus_.asyncCall(flush, timeoutMs_), this);
    connect(handed, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
      answered->deleteLater();
      End({SessionAnswer::Kind::kDone, QString()});
    });
    return;
  }
  // The bus's own timeout is left longer than ours, so ours decides.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeoutMs_ + 5000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, &manager](QDBusPendingCallWatcher* pending) {
    pending->deleteLater();
    const QDBusPendingCall reply = *pending;
    if (!reply.isError()) {
      if (manager.cancelSignal.isEmpty()) {
        End({SessionAnswer::Kind::kDone, QString()});
      } else {
        listening_ = true;  // done unless a cancel comes before the deadline
      }
      return;
    }
    const QDBusError error = reply.error();
    if (MeansAbsent(error.name())) {
      if (!manager.cancelSignal.isEmpty()) {
        bus_.disconnect(manager.service, manager.path, manager.interface, manager.cancelSignal, this,
                        SLOT(Cancelled()));
      }
      deadline_.stop();
      TryNext();
      return;
    }
    if (MeansNoAnswer(error.name())) {
      End({SessionAnswer::Kind::kNoAnswer, QString()});
      return;
    }
    End({SessionAnswer::Kind::kRefused, error.message().isEmpty() ? error.name() : error.message()});
  });
}

void SessionManagerRequest::Cancelled() { End({SessionAnswer::Kind::kCancelled, QString()}); }

void SessionManagerRequest::End(const SessionAnswer& answer) {
  if (ended_) return;
  ended_ = true;
  deadline_.stop();
  auto done = std::move(done_);
  deleteLater();
  done(answer);
}

}  // namespace qtplatform
