// SPDX-License-Identifier: MIT
#pragma once
// The peers of the window's simple controls, each a Qt widget: buttons,
// labels, edit fields, spin edits and the drop-down list.
#include <QAbstractSpinBox>
#include <functional>
#include <memory>
#include <vector>

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Label.h"
#include "controls/SpinEdit.h"
#include "platform/qt/ControlPeer.h"

namespace qtplatform {

// A spin box that accepts whatever is typed, a minus sign included: the
// control reads and clamps the text itself, on focus loss and on the arrows.
class FreeTextSpinBox : public QAbstractSpinBox {
 public:
  explicit FreeTextSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {}
  std::function<void(int)> stepped;
  // A value given to the field through its accessible value (a screen
  // reader's, or its increase and decrease actions): Qt's accessible spin
  // box writes it into the property "value".
  std::function<void(int)> valueGiven;
  void stepBy(int steps) override;
  QLineEdit* Editor() const { return lineEdit(); }

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  bool event(QEvent* event) override;
};

}  // namespace qtplatform
