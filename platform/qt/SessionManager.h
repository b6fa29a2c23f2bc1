// SPDX-License-Identifier: MIT
#pragma once
// The desktop's session manager, asked over the session bus to end the
// session or the machine: it asks every program of the session first, so
// unsaved work can be saved, or the action cancelled, as on Windows.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "platform/qt/ShellCommand.h"

namespace qtplatform {

struct SessionAnswer {
  enum class Kind {
    kAbsent,     // no desktop named has its manager on the bus (or it lacks the call)
    kDone,       // the manager took the action
    kRefused,    // an error reply: reason holds its message
    kCancelled,  // a program or the user cancelled it
    kNoAnswer,   // no answer within the time allowed
  };
  Kind kind = Kind::kAbsent;
  QString reason;
};

// The desktops named by XDG_CURRENT_DESKTOP's value, in its order.
QStringList CurrentDesktops(const QString& variable);

// One request to the session manager of the first of the desktops whose
// manager is on the bus. It is asynchronous: done is called once, from the
// event loop, and the request deletes itself after that. Deleting the parent
// drops it untold.
class SessionManagerRequest : public QObject {
  Q_OBJECT

 public:
  SessionManagerRequest(QObject* parent, QDBusConnection bus, QStringList desktops, PowerAction action,
                        int timeoutMs, std::function<void(const SessionAnswer&)> done);
  void Start();

 private slots:
  void Cancelled();

 private:
  void TryNext();
  void Call();
  void End(const SessionAnswer& answer);

  QDBusConnection bus_;
  QStringList desktops_;
  PowerAction action_;
  int timeoutMs_;
  std::function<void(const SessionAnswer&)> done_;
  int next_ = 0;
  int manager_ = -1;  // the table's entry being asked
  bool listening_ = false;
  bool ended_ = false;
  QTimer deadline_;
};

}  // namespace qtplatform
