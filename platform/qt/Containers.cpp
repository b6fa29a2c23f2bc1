// SPDX-License-Identifier: MIT
// Peers of the controls that hold others: group boxes, the status bar, and
// the page control (button-style tabs over a stack of pages) with its pages.
#include "platform/qt/Containers.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include "controls/Kinds.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/QtText.h"

namespace qtplatform {

namespace {

class GroupBoxPeer : public ControlPeer {
 public:
  GroupBoxPeer(QtPlatform& platform, controls::GroupBox& group)
      : ControlPeer(platform, group, PresentedAs(MakeWidget<QGroupBox>(platform, group), AccessibleKind::Panel)) {
    static_cast<QGroupBox*>(Widget())->setTitle(ToQString(group.Caption()));
    ShowAsDescribed();
    // One that fills its parent takes whatever room the parent has here, not
    // the size the description was drawn with.
    QWidget* parent = Widget()->parentWidget();
    if (group.FillsParent() && parent != nullptr && parent->layout() == nullptr) {
      auto* fill = new QVBoxLayout(parent);  // owned by the parent
      fill->setContentsMargins(0, 0, 0, 0);
      fill->addWidget(Widget());
    }
  }
};

class StatusBarPeer : public ControlPeer {
 public:
  StatusBarPeer(QtPlatform& platform, controls::StatusBar& bar)
      : ControlPeer(platform, bar, MakeWidget<QStatusBar>(platform, bar)) {
    // The window has a fixed size: a grip would only suggest otherwise.
    static_cast<QStatusBar*>(Widget())->setSizeGripEnabled(false);
    ShowAsDescribed();
  }
};

class TabSheetPeer : public ControlPeer {
 public:
  TabSheetPeer(QtPlatform& platform, controls::TabSheet& sheet, PageControlPeer& pages)
      : TabSheetPeer(platform, sheet, pages, pages.AddPage(sheet)) {}
  void Changed(controls::Property property) override {
    // A page's visibility is the page control's business.
    if (property == controls::Property::Caption) {
      tab_->setText(ToQString(sheet_.Caption()));
      pages_.ArrangeTabs();
    } else if (property == controls::Property::Enabled) {
      ControlPeer::Changed(property);
    }
  }

 private:
  TabSheetPeer(QtPlatform& platform, controls::TabSheet& sheet, PageControlPeer& pages, PageControlPeer::Page page)
      : ControlPeer(platform, sheet, page.area), sheet_(sheet), pages_(pages), tab_(page.tab) {
    ApplyFont();
  }
  controls::TabSheet& sheet_;
  PageControlPeer& pages_;
  QPointer<QPushButton> tab_;
};

}  // namespace

namespace {
// Where the pages sit inside the page control, and the buttons above them.
constexpr int kPageInset = 4;
constexpr int kTabTop = 2;
constexpr int kTabHeight = 22;
constexpr int kTabPadding = 16;
constexpr int kTabSpacing = 3;
}  // namespace

bool ArrowKeys::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !pressed) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) return false;
  return pressed(key);
}

PageControlPeer::PageControlPeer(QtPlatform& platform, controls::PageControl& control)
    : ControlPeer(platform, control, MakeWidget<QWidget>(platform, control)), pageControl_(control) {
  tabs_ = new QButtonGroup(Widget());
  tabs_->setExclusive(true);
  // The tab buttons sit in a strip of their own, which assistive technology
  // reads as the page tab list.
  strip_ = new QWidget(Widget());
  PresentAs(*strip_, AccessibleKind::PageTabList);
  stack_ = new QStackedWidget(Widget());
  // Only the page shown is read, and the stack itself is nothing to say.
  PresentAs(*stack_, AccessibleKind::Panel);
  arrows_.pressed = [this](int key) { return ArrowPressed(key); };
  ShowAsDescribed();
  const int inset = platform_.Scaled(control_, kPageInset);
  const int top = platform_.Scaled(control_, kTabTop + kTabHeight + kTabSpacing);
  strip_->setGeometry(0, 0, Widget()->width(), top);
  stack_->setGeometry(inset, top, Widget()->width() - 2 * inset, Widget()->height() - top - inset);
}

PageControlPeer::Page PageControlPeer::AddPage(controls::TabSheet& sheet) {
  auto* area = new QWidget(stack_);
  stack_->addWidget(area);
  auto* tab = new QPushButton(strip_);
  PresentAs(*tab, AccessibleKind::PageTab);  // before the text, which already speaks to assistive technology
  tab->setText(ToQString(sheet.Caption()));
  tab->setCheckable(true);
  tab->setAutoDefault(false);
  // Only the active tab takes the focus (Changed), and never from the mouse.
  tab->setFocusPolicy(Qt::NoFocus);
  tab->installEventFilter(&arrows_);
  tabs_->addButton(tab);
  QObject::connect(tab, &QPushButton::clicked, tab, [this, &sheet] { pageControl_.SetActivePage(&sheet); });
  Page page{area, tab};
  pages_.emplace_back(&sheet, page);
  ArrangeTabs();
  Changed(controls::Property::ActivePage);
  return page;
}

std::vector<QWidget*> PageControlPeer::TabStops() const {
  std::vector<QWidget*> stops;
  for (const auto& [sheet, page] : pages_) stops.push_back(page.tab);
  return stops;
}

QWidget* PageControlPeer::FocusWidget() const {
  for (const auto& [sheet, page] : pages_) {
    if (sheet == pageControl_.ActivePage()) return page.tab;
  }
  return Widget();
}

void PageControlPeer::ArrangeTabs() {
  int left = platform_.Scaled(control_, kPageInset);
  for (auto& [sheet, page] : pages_) {
    const int width = page.tab->fontMetrics().horizontalAdvance(page.tab->text()) + platform_.Scaled(control_, kTabPadding);
    page.tab->setGeometry(left, platform_.Scaled(control_, kTabTop), width, platform_.Scaled(control_, kTabHeight));
    left += width + platform_.Scaled(control_, kTabSpacing);
  }
}

bool PageControlPeer::ArrowPressed(int key) {
  const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].first != pageControl_.ActivePage()) continue;
    // Like the Windows control: the first and last pages are the ends.
    if (back && i > 0) pageControl_.SetActivePage(pages_[i - 1].first);
    if (!back && i + 1 < pages_.size()) pageControl_.SetActivePage(pages_[i + 1].first);
    break;
  }
  return true;
}

void PageControlPeer::Changed(controls::Property property) {
  ControlPeer::Changed(property);
  if (property != controls::Property::ActivePage) return;
  bool tabHadFocus = false;
  for (auto& [sheet, page] : pages_) tabHadFocus = tabHadFocus || page.tab->hasFocus();
  for (auto& [sheet, page] : pages_) {
    const bool active = sheet == pageControl_.ActivePage();
    page.tab->setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
    if (active) {
      stack_->setCurrentWidget(page.area);
      page.tab->setChecked(true);
      if (tabHadFocus) page.tab->setFocus(Qt::TabFocusReason);
    }
  }
  // Every tab's selection may have changed.
  for (auto& [sheet, page] : pages_) {
    QAccessible::State selection;
    selection.selected = true;
    QAccessibleStateChangeEvent event(page.tab, selection);
    QAccessible::updateAccessibility(&event);
  }
}

PeerPointer QtPlatform::CreateGroupBoxPeer(controls::GroupBox& groupBox) {
  return std::make_unique<GroupBoxPeer>(*this, groupBox);
}
PeerPointer QtPlatform::CreateStatusBarPeer(controls::StatusBar& statusBar) {
  return std::make_unique<StatusBarPeer>(*this, statusBar);
}
PeerPointer QtPlatform::CreatePageControlPeer(controls::PageControl& pageControl) {
  return std::make_unique<PageControlPeer>(*this, pageControl);
}
PeerPointer QtPlatform::CreateTabSheetPeer(controls::TabSheet& tabSheet) {
  // A page lives in its page control's peer; without one it has nowhere to
  // go. Every page control's peer on this platform is made just above.
  auto* pageControl = controls::As<controls::PageControl>(tabSheet.Parent());
  auto* pages = pageControl != nullptr ? static_cast<PageControlPeer*>(pageControl->Peer()) : nullptr;
  if (pages == nullptr) return nullptr;
  return std::make_unique<TabSheetPeer>(*this, tabSheet, *pages);
}

}  // namespace qtplatform
