// SPDX-License-Identifier: MIT
#pragma once
// The peer of a control with a widget: it places the widget at the control's
// bounds (scaled to the screen), gives it the control's font, and mirrors
// Visible and Enabled. Subclasses mirror the rest.
#include <QPointer>
#include <QWidget>
#include <vector>

#include "controls/Component.h"
#include "platform/qt/Platform.h"

namespace qtplatform {

using PeerPointer = controls::Platform::PeerPointer;

// Owns a peer's widget. Its Qt parent may delete it first (a parent takes
// its children with it), so the pointer follows the widget's life.
class OwnedWidget {
 public:
  explicit OwnedWidget(QWidget* widget) : widget_(widget) {}
  ~OwnedWidget() { delete widget_.data(); }
  OwnedWidget(const OwnedWidget&) = delete;
  OwnedWidget& operator=(const OwnedWidget&) = delete;
  QWidget* get() const { return widget_.data(); }
  QWidget* operator->() const { return widget_.data(); }

 private:
  QPointer<QWidget> widget_;
};

class ControlPeer : public controls::ComponentPeer {
 public:
  ControlPeer(QtPlatform& platform, controls::Control& control, QWidget* widget);
  ~ControlPeer() override;

  QWidget* Widget() const { return widget_.get(); }
  // Where the control's children go.
  virtual QWidget* ChildArea() const { return widget_.get(); }
  // The widgets Tab stops at for this control, in order, before its children.
  virtual std::vector<QWidget*> TabStops() const;
  // The widget that takes the focus when code gives it to the control.
  virtual QWidget* FocusWidget() const { return widget_.get(); }
  void Changed(controls::Property property) override;

 protected:
  // Gives a newly made widget the control's place, font and visibility.
  void ShowAsDescribed();
  void PlaceAtBounds();
  void ApplyFont();
  void ShowAccessibleName();
  QtPlatform& platform_;
  controls::Control& control_;
  OwnedWidget widget_;
};

// A new widget for a control, inside its parent control's widget (a control
// with no parent, none on this window, gets a top-level one).
template <class W>
W* MakeWidget(QtPlatform& platform, const controls::Control& control) {
  QWidget* parent = nullptr;
  if (ControlPeer* peer = platform.PeerOf(control.Parent())) parent = peer->ChildArea();
  return new W(parent);
}

}  // namespace qtplatform
