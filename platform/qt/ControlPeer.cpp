// SPDX-License-Identifier: MIT
#include "platform/qt/ControlPeer.h"

#include "controls/Form.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/Style.h"
#include "platform/qt/QtText.h"

namespace qtplatform {

ControlPeer::ControlPeer(QtPlatform& platform, controls::Control& control, QWidget* widget)
    : platform_(platform), control_(control), widget_(widget) {
  platform_.AddControl(control_, *this, widget_.get());
  widget_->setObjectName(ToQString(control_.Name()));
  widget_->setEnabled(control_.Enabled());
  ShowAccessibleName();
  SetLiveDescription(*widget_.get(), ToQString(control_.AccessibleDescription()));
  if (control_.AccessibleHidden()) HideFromAssistiveTechnology(*widget_.get());
  if (control_.ReadingStop()) widget_->setFocusPolicy(Qt::TabFocus);
}

ControlPeer::~ControlPeer() {
  platform_.RemoveControl(control_);
}

std::vector<QWidget*> ControlPeer::TabStops() const {
  if (widget_.get() == nullptr || !(widget_->focusPolicy() & Qt::TabFocus)) return {};
  return {widget_.get()};
}

void ControlPeer::ShowAsDescribed() {
  PlaceAtBounds();
  ApplyFont();
  widget_->setVisible(control_.Visible());
}

void ControlPeer::PlaceAtBounds() {
  const controls::Bounds& bounds = control_.BoundsRect();
  widget_->setGeometry(platform_.Scaled(control_, bounds.left), platform_.Scaled(control_, bounds.top),
                       platform_.Scaled(control_, bounds.width), platform_.Scaled(control_, bounds.height));
}

void ControlPeer::ApplyFont() {
  controls::Font font = control_.EffectiveFont();
  widget_->setFont(QtFont(font, [this](int length) { return platform_.Scaled(control_, length); }));
  if (font.color) {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::WindowText, ColourFromBgr(*font.color));
    palette.setColor(QPalette::ButtonText, ColourFromBgr(*font.color));
    palette.setColor(QPalette::Text, ColourFromBgr(*font.color));
    widget_->setPalette(palette);
  }
}

void ControlPeer::Changed(controls::Property property) {
  if (widget_.get() == nullptr) return;
  if (property == controls::Property::Visible) widget_->setVisible(control_.Visible());
  if (property == controls::Property::Enabled) widget_->setEnabled(control_.Enabled());
  if (property == controls::Property::AccessibleName) ShowAccessibleName();
  if (property == controls::Property::AccessibleDescription) {
    SetLiveDescription(*widget_.get(), ToQString(control_.AccessibleDescription()));
  }
}

void ControlPeer::ShowAccessibleName() {
  // Empty leaves Qt's own name (a button's text); setting it tells assistive
  // technology that the name changed.
  widget_->setAccessibleName(ToQString(control_.AnnouncedName()));
}

}  // namespace qtplatform
