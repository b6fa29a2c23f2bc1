// SPDX-License-Identifier: MIT
#pragma once
// The peers of the controls that hold others, each a Qt widget: group boxes,
// the status bar, and the page control with its pages (tabs drawn as
// buttons).
#include <QObject>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controls/Containers.h"
#include "platform/qt/ControlPeer.h"

class QButtonGroup;
class QPushButton;
class QStackedWidget;

namespace qtplatform {

// The arrow keys pressed on a widget, for whoever handles them.
class ArrowKeys : public QObject {
 public:
  // Returns whether the key was taken.
  std::function<bool(int key)> pressed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The page control is one Tab stop, its active tab; the arrow keys there
// choose the page.
class PageControlPeer : public ControlPeer {
 public:
  PageControlPeer(QtPlatform& platform, controls::PageControl& control);
  struct Page {
    QWidget* area;
    QPushButton* tab;
  };
  Page AddPage(controls::TabSheet& sheet);
  void Changed(controls::Property property) override;
  // Its tab buttons, where the page control stands in the window's order.
  std::vector<QWidget*> TabStops() const override;
  // The active page's tab.
  QWidget* FocusWidget() const override;
  // Lays the tab buttons out after a caption changed.
  void ArrangeTabs();

 private:
  bool ArrowPressed(int key);

  controls::PageControl& pageControl_;
  QButtonGroup* tabs_;
  QWidget* strip_;
  QStackedWidget* stack_;
  ArrowKeys arrows_;
  std::vector<std::pair<controls::TabSheet*, Page>> pages_;
};

}  // namespace qtplatform
