// SPDX-License-Identifier: MIT
// Peers of the simple controls: buttons, labels, edit fields, spin edits
// and the drop-down list, each a Qt widget.
#include "platform/qt/Controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Form.h"
#include "controls/Label.h"
#include "controls/SpinEdit.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/QtText.h"

namespace qtplatform {

void FreeTextSpinBox::stepBy(int steps) {
  if (stepped) stepped(steps);
}

bool FreeTextSpinBox::event(QEvent* event) {
  if (event->type() == QEvent::DynamicPropertyChange && valueGiven &&
      static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "value") {
    bool number = false;
    const int value = property("value").toInt(&number);
    if (number) valueGiven(value);
  }
  return QAbstractSpinBox::event(event);
}

namespace {

// A label that says when it is about to be seen.
class ShownLabel : public QLabel {
 public:
  explicit ShownLabel(QWidget* parent) : QLabel(parent) {}
  std::function<void()> shown;

 protected:
  void showEvent(QShowEvent* event) override {
    if (shown) shown();
    QLabel::showEvent(event);
  }
};

class ButtonPeer : public ControlPeer {
 public:
  ButtonPeer(QtPlatform& platform, controls::Button& button)
      : ControlPeer(platform, button, PresentedAs(MakeWidget<QPushButton>(platform, button), AccessibleKind::PushButton)),
        button_(button) {
    auto* push = static_cast<QPushButton*>(Widget());
    // Enter is the form's (FormWindow); the button only wears the default
    // ring while Enter would press it.
    push->setAutoDefault(false);
    push->setDefault(button.AnswersEnter());
    push->setText(ToQString(button.Caption()));
    QObject::connect(push, &QPushButton::clicked, push, [this] { button_.Click(); });
    ShowAsDescribed();
  }
  void Changed(controls::Property property) override {
    ControlPeer::Changed(property);
    auto* push = static_cast<QPushButton*>(Widget());
    if (property == controls::Property::Caption) push->setText(ToQString(button_.Caption()));
    if (property == controls::Property::Default) push->setDefault(button_.AnswersEnter());
  }

 private:
  controls::Button& button_;
};

class LabelPeer : public ControlPeer {
 public:
  LabelPeer(QtPlatform& platform, controls::Label& label)
      : ControlPeer(platform, label, MakeWidget<ShownLabel>(platform, label)), label_(label) {
    auto* qlabel = static_cast<ShownLabel*>(Widget());
    Qt::Alignment horizontal = label.TextAlignment() == controls::Alignment::Center ? Qt::AlignHCenter
                               : label.TextAlignment() == controls::Alignment::Right ? Qt::AlignRight
                                                                                      : Qt::AlignLeft;
    qlabel->setAlignment(horizontal | Qt::AlignTop);
    // A label has its parent's colour, opaque or not; painting that colour
    // itself would only show as a patch where the group box's own frame
    // shades its inside.
    qlabel->setAutoFillBackground(false);
    qlabel->shown = [this] {
      if (fitPending_) FitToCaption();
    };
    ShowAsDescribed();
    ShowCaption();
  }
  void Changed(controls::Property property) override {
    ControlPeer::Changed(property);
    if (property == controls::Property::Caption) ShowCaption();
  }

 private:
  void ShowCaption() {
    static_cast<QLabel*>(Widget())->setText(ToQString(label_.Caption()));
    if (!label_.AutoSize()) return;
    // Measuring needs the font's glyphs, which a label on a page not shown
    // yet (or a hidden one) may be the only user of: it is fitted when it
    // is about to be seen, before it is painted.
    fitPending_ = true;
    if (Widget()->isVisible()) FitToCaption();
  }
  // The label's own rule, with the caption measured in the label's font
  // (trailing spaces included, as the label draws them).
  void FitToCaption() {
    fitPending_ = false;
    auto* qlabel = static_cast<QLabel*>(Widget());
    QFontMetrics metrics(qlabel->font());
    controls::TextExtent extent{metrics.horizontalAdvance(qlabel->text()), metrics.height()};
    const controls::Bounds& described = label_.BoundsRect();
    auto scaled = [this](int length) { return platform_.Scaled(label_, length); };
    controls::Bounds fitted = label_.FitToText(
        {scaled(described.left), scaled(described.top), scaled(described.width), scaled(described.height)}, extent);
    qlabel->setGeometry(fitted.left, fitted.top, fitted.width, fitted.height);
  }
  controls::Label& label_;
  bool fitPending_ = false;
};

class EditPeer : public ControlPeer {
 public:
  EditPeer(QtPlatform& platform, controls::Edit& edit)
      : ControlPeer(platform, edit, MakeWidget<QLineEdit>(platform, edit)), edit_(edit) {
    auto* line = static_cast<QLineEdit*>(Widget());
    line->setText(ToQString(edit.Text()));
    QObject::connect(line, &QLineEdit::textEdited, line,
                     [this](const QString& text) { edit_.TextTyped(FromQString(text)); });
    ShowAsDescribed();
  }
  void Changed(controls::Property property) override {
    ControlPeer::Changed(property);
    if (property == controls::Property::Text) {
      auto* line = static_cast<QLineEdit*>(Widget());
      QSignalBlocker block(line);
      line->setText(ToQString(edit_.Text()));
    }
  }

 private:
  controls::Edit& edit_;
};

class SpinEditPeer : public ControlPeer {
 public:
  SpinEditPeer(QtPlatform& platform, controls::SpinEdit& spin)
      : ControlPeer(platform, spin, MakeWidget<FreeTextSpinBox>(platform, spin)), spin_(spin) {
    auto* box = static_cast<FreeTextSpinBox*>(Widget());
    box->setAccelerated(false);
    box->Editor()->setText(ToQString(spin.Text()));
    QObject::connect(box->Editor(), &QLineEdit::textEdited, box, [this](const QString& text) {
      spin_.TextTyped(FromQString(text));
      ShowValue();
    });
    box->stepped = [this](int steps) {
      for (int i = 0; i < steps; ++i) spin_.StepUp();
      for (int i = 0; i > steps; --i) spin_.StepDown();
    };
    // The field shows its value in that property too; only another value
    // is news.
    box->valueGiven = [this](int value) {
      if (value != spin_.Value()) spin_.SetValue(value);
    };
    ShowValue();
    ShowAsDescribed();
  }
  void Changed(controls::Property property) override {
    ControlPeer::Changed(property);
    if (property == controls::Property::Text) {
      QLineEdit* line = static_cast<FreeTextSpinBox*>(Widget())->Editor();
      QSignalBlocker block(line);
      line->setText(ToQString(spin_.Text()));
      ShowValue();
    }
  }

 private:
  // Qt's accessible spin box reads the value and its range from these
  // properties, which a spin box with a free text lacks: it is told the
  // field's Value (the text as the countdown reads it), MinValue and MaxValue.
  void ShowValue() {
    QWidget* box = Widget();
    const QVariant before = box->property("value");
    box->setProperty("minimum", spin_.MinValue());
    box->setProperty("maximum", spin_.MaxValue());
    box->setProperty("stepSize", 1);
    box->setProperty("value", spin_.Value());
    if (before.isValid() && before.toInt() != spin_.Value()) {
      QAccessibleValueChangeEvent event(box, spin_.Value());
      QAccessible::updateAccessibility(&event);
    }
  }
  controls::SpinEdit& spin_;
};

// Whether the list's last choice came from its open popup: its view was
// shown, and no key reached the closed list since.
class PopupWatch : public QObject {
 public:
  // Qt 6.4 reports one choice from the popup as two activations.
  bool ChosenFromIt() const { return popupShown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QComboBox*>(watched);
    if (event->type() == QEvent::Show && box == nullptr) popupShown_ = true;
    // The open popup passes its keys on to the list too.
    if (event->type() == QEvent::KeyPress && box != nullptr && !box->view()->isVisible()) popupShown_ = false;
    return false;
  }

 private:
  bool popupShown_ = false;
};

class ComboBoxPeer : public ControlPeer {
 public:
  ComboBoxPeer(QtPlatform& platform, controls::ComboBox& combo)
      : ControlPeer(platform, combo, PresentedAs(MakeWidget<QComboBox>(platform, combo), AccessibleKind::ComboBox)),
        combo_(combo) {
    auto* box = static_cast<QComboBox*>(Widget());
    box->setEditable(false);
    ShowItems();
    // Qt 6.4 reports no selected item of a closed list, so Orca says nothing
    // when a key changes it: the form says the new item. A choice from the
    // open list is not said again: the focus comes back to the list, which
    // is read with its item then.
    box->installEventFilter(&popup_);
    box->view()->installEventFilter(&popup_);
    QObject::connect(box, &QComboBox::activated, box, [this](int index) {
      combo_.Choose(index);
      if (!popup_.ChosenFromIt() && combo_.Owner() != nullptr) combo_.Owner()->Announce(combo_.Text());
    });
    ShowAsDescribed();
  }
  void Changed(controls::Property property) override {
    ControlPeer::Changed(property);
    if (property == controls::Property::Items || property == controls::Property::ItemIndex) ShowItems();
  }

 private:
  void ShowItems() {
    auto* box = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(box);
    box->clear();
    for (const text::String& item : combo_.Items()) box->addItem(ToQString(item));
    box->setCurrentIndex(combo_.ItemIndex());
  }
  controls::ComboBox& combo_;
  PopupWatch popup_;
};

}  // namespace

PeerPointer QtPlatform::CreateButtonPeer(controls::Button& button) {
  return std::make_unique<ButtonPeer>(*this, button);
}
PeerPointer QtPlatform::CreateLabelPeer(controls::Label& label) {
  return std::make_unique<LabelPeer>(*this, label);
}
PeerPointer QtPlatform::CreateEditPeer(controls::Edit& edit) {
  return std::make_unique<EditPeer>(*this, edit);
}
PeerPointer QtPlatform::CreateSpinEditPeer(controls::SpinEdit& spinEdit) {
  return std::make_unique<SpinEditPeer>(*this, spinEdit);
}
PeerPointer QtPlatform::CreateComboBoxPeer(controls::ComboBox& comboBox) {
  return std::make_unique<ComboBoxPeer>(*this, comboBox);
}

}  // namespace qtplatform
