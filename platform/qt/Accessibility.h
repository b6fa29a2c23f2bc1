// SPDX-License-Identifier: MIT
#pragma once
// How the window's widgets present themselves to assistive technology where
// what Qt would say of the widget is not what the user sees: the form is a
// window (a plain QWidget reads as a filler), the page control's tabs are
// page tabs in a page tab list (they are push buttons here), a named
// drop-down list keeps its name (Qt on Linux would name it by its current
// item), and a control the program keeps hidden is no part of the window's
// tree.
#include <QWidget>

namespace qtplatform {

enum class AccessibleKind { Window, PageTabList, PageTab, ComboBox };

// Marks a new widget, before anything asks for its accessible interface
// (Qt keeps the first one it made). A PageTab must be a QAbstractButton, a
// ComboBox a QComboBox.
void PresentAs(QWidget& widget, AccessibleKind kind);
template <class W>
W* PresentedAs(W* widget, AccessibleKind kind) {
  PresentAs(*widget, kind);
  return widget;
}

// Makes Qt ask the marks first; for as long as it lives.
class AccessibleKinds {
 public:
  AccessibleKinds();
  ~AccessibleKinds();
  AccessibleKinds(const AccessibleKinds&) = delete;
  AccessibleKinds& operator=(const AccessibleKinds&) = delete;
};

}  // namespace qtplatform
