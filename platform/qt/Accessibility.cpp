// SPDX-License-Identifier: MIT
#include "platform/qt/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QList>
#include <QPushButton>
#include <QVariant>

namespace qtplatform {

namespace {

constexpr char kKindProperty[] = "velmoraAccessibleKind";
constexpr char kHiddenProperty[] = "velmoraAccessibleHidden";
constexpr char kDescriptionProperty[] = "velmoraAccessibleDescription";

// A form or a container: its children are the controls the user can see or
// reach; one the program keeps hidden (the version field, the pages not
// shown) or keeps from assistive technology is left out.
class ContainerAccessible : public QAccessibleWidget {
 public:
  ContainerAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    // The list is rebuilt for each query, so an index stays valid only until a control is shown,
    // hidden, added or removed.
    const QList<QWidget*> children = Children();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    // An object that is not a widget casts to null, which is never in the list, so it gives -1
    // just as a left-out control does.
    return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Children() const {
    QList<QWidget*> children;
    for (QObject* object : widget()->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (child != nullptr && !child->isWindow() && !child->isHidden() && !child->property(kHiddenProperty).toBool()) {
        children.append(child);
      }
    }
    return children;
  }
};

// A button of ours as assistive technology sees it: named by its caption
// unless it has a name of its own, and pressed by its press action.
class ButtonAccessible : public QAccessibleWidget {
 public:
  ButtonAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && Button()->accessibleName().isEmpty()) return Button()->text();
    return QAccessibleWidget::text(kind);
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      Button()->click();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 protected:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A page's tab: named by its caption, selected while its page is the
// active one, and pressed to bring its page up.
class PageTabAccessible : public ButtonAccessible {
 public:
  explicit PageTabAccessible(QAbstractButton* button) : ButtonAccessible(button, QAccessible::PageTab) {}

  QAccessible::State state() const override {
    QAccessible::State state = ButtonAccessible::state();
    state.selectable = true;
    state.selected = Button()->isChecked();
    return state;
  }
};

// A push button: named by its caption, pressed by its action, with a
// description read live.
class PushButtonAccessible : public ButtonAccessible {
 public:
  explicit PushButtonAccessible(QAbstractButton* button) : ButtonAccessible(button, QAccessible::Button) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Description) return Button()->property(kDescriptionProperty).toString();
    return ButtonAccessible::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = ButtonAccessible::state();
    state.pressed = Button()->isDown();
    if (auto* push = qobject_cast<QPushButton*>(Button())) state.defaultButton = push->isDefault();
    return state;
  }
};

// A drop-down list: named by its accessible name where it has one, its
// current item as its value and as its text (which is what Orca reads as a
// closed list's value), and its list of items as its one child.
class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The text: the current item, read only, with no caret and no selection.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return Box()->currentText().mid(start, end - start); }
  QRect characterRect(int) const override { return {}; }
  int characterCount() const override { return static_cast<int>(Box()->currentText().size()); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && !Box()->accessibleName().isEmpty()) return Box()->accessibleName();
    // Without an accessible name, name and value are both the current item. A box named "Size"
    // showing "Large" reads as name "Size" and value "Large"; unnamed, it reads "Large" for both.
    if (kind == QAccessible::Name || kind == QAccessible::Value) return Box()->currentText();
    return QAccessibleWidget::text(kind);
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == Box()->view() ? 0 : -1;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // The view is on screen only while the list is dropped down, so its visibility serves as the
    // expanded state.
    state.expanded = Box()->view()->isVisible();
    return state;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    // Both actions open the list; neither closes it.
    if (action == showMenuAction() || action == pressAction()) {
      Box()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// A notification: what it says is its name; it is never drawn, but it
// counts as shown, since a screen reader speaks it because it was.
class NotificationAccessible : public QAccessibleWidget {
 public:
  explicit NotificationAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = false;
    state.offscreen = false;
    return state;
  }
};

QAccessibleInterface* MarkedInterface(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const QVariant mark = widget->property(kKindProperty);
  if (!mark.isValid()) return nullptr;
  switch (static_cast<AccessibleKind>(mark.toInt())) {
    case AccessibleKind::Window:
      return new ContainerAccessible(widget, QAccessible::Window);
    case AccessibleKind::Panel:
      return new ContainerAccessible(widget, QAccessible::Pane);
    case AccessibleKind::Notification:
      return new NotificationAccessible(widget);
    case AccessibleKind::PageTabList:
      return new QAccessibleWidget(widget, QAccessible::PageTabList);
    case AccessibleKind::PageTab:
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) return new PageTabAccessible(button);
      return nullptr;
    case AccessibleKind::PushButton:
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) return new PushButtonAccessible(button);
      return nullptr;
    case AccessibleKind::ComboBox:
      if (auto* box = qobject_cast<QComboBox*>(widget)) return new ComboBoxAccessible(box);
      return nullptr;
  }
  return nullptr;
}

}  // namespace

void PresentAs(QWidget& widget, AccessibleKind kind) { widget.setProperty(kKindProperty, static_cast<int>(kind)); }

void HideFromAssistiveTechnology(QWidget& widget) { widget.setProperty(kHiddenProperty, true); }

void SetLiveDescription(QWidget& widget, const QString& description) {
  widget.setProperty(kDescriptionProperty, description);
}

void SayThrough(QWidget& notification, const QString& message) {
  notification.setAccessibleName(message);
  QAccessibleEvent shown(&notification, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

// Qt registers the same function only once, so keep a single object alive at a time: the first one
// destroyed would end the marks for both.
AccessibleKinds::AccessibleKinds() { QAccessible::installFactory(&MarkedInterface); }

AccessibleKinds::~AccessibleKinds() { QAccessible::removeFactory(&MarkedInterface); }

}  // namespace qtplatform
