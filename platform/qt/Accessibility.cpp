// SPDX-License-Identifier: MIT
#include "platform/qt/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QList>
#include <QVariant>

namespace qtplatform {

namespace {

// Chooses the accessible interface of widgets that carry a mark. PresentAs stores the kind as a
// dynamic property on the widget; while an AccessibleKinds object lives, Qt calls MarkedInterface,
// which reads the mark and builds the matching interface, or returns null to leave the widget to
// Qt's other factories. The interfaces work out children, names and states from the widget at each
// query, so they hold no copy that could go stale.
constexpr char kKindProperty[] = "velmoraAccessibleKind";

// A form: a window whose children are the controls the user can see or
// reach; one the program keeps hidden (the version field) is left out.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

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
      // isHidden is false for a child that merely waits for its parent to be shown, so the tree is
      // complete even before the form appears; isVisible would leave it empty. isWindow drops
      // child dialogs, which are windows of their own.
      if (child != nullptr && !child->isWindow() && !child->isHidden()) children.append(child);
    }
    return children;
  }
};

// A page's tab: named by its caption, selected while its page is the
// active one, and pressed to bring its page up.
class PageTabAccessible : public QAccessibleWidget {
 public:
  explicit PageTabAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::PageTab) {}

  QString text(QAccessible::Text kind) const override {
    // An explicit accessible name still wins, through the base class; the caption only fills in
    // when there is none.
    if (kind == QAccessible::Name && Button()->accessibleName().isEmpty()) return Button()->text();
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = Button()->isChecked();
    return state;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      // click() takes the same path as the mouse: it emits clicked, which the page control answers
      // by changing page, and it does nothing on a disabled button.
      Button()->click();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A drop-down list: named by its accessible name where it has one, its
// current item as its value, and its list of items as its one child.
class ComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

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

// Qt passes a class name as the key, which is ignored because the mark alone decides. Qt takes
// ownership of the returned interface and keeps it for the object, so a mark set later has no
// effect.
QAccessibleInterface* MarkedInterface(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const QVariant mark = widget->property(kKindProperty);
  // This test is essential: an unmarked widget gives an invalid value whose toInt() is 0, the
  // number of AccessibleKind::Window, so each plain widget would otherwise become a window.
  if (!mark.isValid()) return nullptr;
  switch (static_cast<AccessibleKind>(mark.toInt())) {
    case AccessibleKind::Window:
      return new WindowAccessible(widget);
    case AccessibleKind::PageTabList:
      return new QAccessibleWidget(widget, QAccessible::PageTabList);
    case AccessibleKind::PageTab:
      // A mark on the wrong class yields null, and Qt's own interface is used. The unchecked casts
      // in Button() and Box() rely on these tests.
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) return new PageTabAccessible(button);
      return nullptr;
    case AccessibleKind::ComboBox:
      if (auto* box = qobject_cast<QComboBox*>(widget)) return new ComboBoxAccessible(box);
      return nullptr;
  }
  return nullptr;
}

}  // namespace

void PresentAs(QWidget& widget, AccessibleKind kind) { widget.setProperty(kKindProperty, static_cast<int>(kind)); }

// Qt registers the same function only once, so keep a single object alive at a time: the first one
// destroyed would end the marks for both.
AccessibleKinds::AccessibleKinds() { QAccessible::installFactory(&MarkedInterface); }

AccessibleKinds::~AccessibleKinds() { QAccessible::removeFactory(&MarkedInterface); }

}  // namespace qtplatform
