// SPDX-License-Identifier: MIT
#pragma once
// How the window's widgets present themselves to assistive technology where
// what Qt would say of the widget is not what the user sees: the form is a
// window (a plain QWidget reads as a filler), the page control's tabs are
// page tabs in a page tab list (they are push buttons here), a named
// drop-down list keeps its name (Qt on Linux would name it by its current
// item) and reads its current item as its text, containers read as plain
// panels that a screen reader passes over, and a control the program keeps
// hidden, or keeps from assistive technology, is no part of the window's
// tree. A notification is the one object Orca speaks when it is shown, with
// Qt 6.4 dropping the names a renamed object sends.
#include <QWidget>

namespace qtplatform {

enum class AccessibleKind { Window, Panel, PageTabList, PageTab, PushButton, ComboBox, Notification };

// Marks a new widget, before anything asks for its accessible interface
// (Qt keeps the first one it made). A PageTab or a PushButton must be a
// QAbstractButton, a ComboBox a QComboBox.
void PresentAs(QWidget& widget, AccessibleKind kind);
template <class W>
W* PresentedAs(W* widget, AccessibleKind kind) {
  PresentAs(*widget, kind);
  return widget;
}

// Keeps a widget out of its container's accessible children.
void HideFromAssistiveTechnology(QWidget& widget);

// Gives a push button a description that is read as it is now whenever it
// is read, and changes with no event: Orca speaks a new description of the
// focused object as it comes, so a description that changes every second
// would be spoken every second.
void SetLiveDescription(QWidget& widget, const QString& description);

// Has a notification widget (hidden, never drawn) say a message: the
// notification is given the message and reported as shown.
void SayThrough(QWidget& notification, const QString& message);

// Makes Qt ask the marks first; for as long as it lives.
class AccessibleKinds {
 public:
  AccessibleKinds();
  ~AccessibleKinds();
  AccessibleKinds(const AccessibleKinds&) = delete;
  AccessibleKinds& operator=(const AccessibleKinds&) = delete;
};

}  // namespace qtplatform
