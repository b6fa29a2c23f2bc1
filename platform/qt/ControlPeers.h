#pragma once
// The peers of the window's controls, each a Qt widget: buttons, labels,
// edits, spin edits, the drop-down list, group boxes, the status bar and the
// page control with its pages (tabs drawn as buttons).
#include <QAbstractSpinBox>
#include <functional>
#include <memory>
#include <vector>

#include "controls/Button.h"
#include "controls/Containers.h"
#include "platform/qt/ControlPeer.h"

class QButtonGroup;
class QPushButton;
class QStackedWidget;

namespace qtplatform {

// The peer of a control kind (forms excluded), or null for a kind that has
// no widget.
std::unique_ptr<controls::ComponentPeer> CreateControlPeer(QtPlatform& platform, controls::Component& component);

// A spin box that accepts whatever is typed, a minus sign included: the
// control reads and clamps the text itself, on focus loss and on the arrows.
class FreeTextSpinBox : public QAbstractSpinBox {
 public:
  explicit FreeTextSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {}
  std::function<void(int)> stepped;
  void stepBy(int steps) override;
  QLineEdit* Editor() const { return lineEdit(); }

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class PageControlPeer : public ControlPeer {
 public:
  PageControlPeer(QtPlatform& platform, controls::PageControl& control);
  struct Page {
    QWidget* area;
    QPushButton* tab;
  };
  Page AddPage(controls::TabSheet& sheet);
  void Changed(controls::Property property) override;
  // Lays the tab buttons out after a caption changed.
  void ArrangeTabs();

 private:
  controls::PageControl& pageControl_;
  QButtonGroup* tabs_;
  QStackedWidget* stack_;
  std::vector<std::pair<controls::TabSheet*, Page>> pages_;
};

}  // namespace qtplatform
