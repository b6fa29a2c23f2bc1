#pragma once
// The peer of a control with a widget: it places the widget at the control's
// bounds (scaled to the screen), gives it the control's font, and mirrors
// Visible and Enabled. Subclasses mirror the rest.
#include <QPointer>
#include <QWidget>

#include "controls/Component.h"
#include "platform/qt/QtPlatform.h"

namespace qtplatform {

class ControlPeer : public controls::ComponentPeer {
 public:
  ControlPeer(QtPlatform& platform, controls::Control& control, QWidget* widget);
  ~ControlPeer() override;

  QWidget* Widget() const { return widget_; }
  // Where the control's children go.
  virtual QWidget* ChildArea() const { return widget_; }
  void Changed(controls::Property property) override;

 protected:
  // Gives a newly made widget the control's place, font and visibility.
  void ShowAsDescribed();
  void PlaceAtBounds();
  void ApplyFont();
  QtPlatform& platform_;
  controls::Control& control_;
  QPointer<QWidget> widget_;
};

}  // namespace qtplatform
