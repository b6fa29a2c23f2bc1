/*
 * Builds the Qt widget that stands for a control and keeps the two in step. CreateControlPeer
 * picks a peer class by the component's type; the peer's constructor makes the widget inside its
 * parent's child area, fills it and shows it. From then on user input travels from Qt signals into
 * the control, and the control's changes come back through Changed, which writes them to the
 * widget. Pages work differently: a sheet's peer gets its widget and tab button from the page
 * control's peer, so that one has to exist first.
 */
#include "platform/qt/ControlPeers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>

#include "controls/ComboBox.h"
#include "controls/Containers.h"
#include "controls/Edit.h"
#include "controls/Label.h"
#include "controls/SpinEdit.h"
#include "platform/qt/QtText.h"

namespace qtplatform {

// Qt calls this for the arrows, the keys and the wheel, with a negative count for down. The box
// holds no number of its own, so the count is handed on; with no handler set the step is dropped.
void FreeTextSpinBox::stepBy(int steps) {
  if (stepped) stepped(steps);
}

namespace {

// Widgets with no parent control (none on this window) still get a home.
template <class W>
W* MakeWidget(QtPlatform& platform, const controls::Control& control) {
  QWidget* parent = nullptr;
  // The parent's peer has to be registered before its children are made, or they end up as
  // top-level widgets.
  if (ControlPeer* peer = platform.PeerOf(control.Parent())) parent = peer->ChildArea();
  return new W(parent);
}

class ButtonPeer : public ControlPeer {
 public:
  ButtonPeer(QtPlatform& platform, controls::Button& button)
      : ControlPeer(platform, button, MakeWidget<QPushButton>(platform, button)), button_(button) {
    auto* push = static_cast<QPushButton*>(Widget());
    // Qt turns this on by itself for buttons in a dialog, where Enter would then press whichever
    // has the focus. Off, the control's Default alone decides.
    push->setAutoDefault(false);
    push->setDefault(button.Default());
    push->setText(ToQString(button.Caption()));
    QObject::connect(push, &QPushButton::clicked, push, [this] { button_.Click(); });
    ShowAsDescribed();
  }
  void Changed(controls::Property property) override {
    ControlPeer::Changed(property);
    if (property == controls::Property::Caption) static_cast<QPushButton*>(Widget())->setText(ToQString(button_.Caption()));
  }

 private:
  controls::Button& button_;
};

class LabelPeer : public ControlPeer {
 public:
  LabelPeer(QtPlatform& platform, controls::Label& label)
      : ControlPeer(platform, label, MakeWidget<QLabel>(platform, label)), label_(label) {
    auto* qlabel = static_cast<QLabel*>(Widget());
    Qt::Alignment horizontal = label.TextAlignment() == controls::Alignment::Center ? Qt::AlignHCenter
                               : label.TextAlignment() == controls::Alignment::Right ? Qt::AlignRight
                                                                                      : Qt::AlignLeft;
    qlabel->setAlignment(horizontal | Qt::AlignTop);
    // A label has its parent's colour, opaque or not; painting that colour
    // itself would only show as a patch where the group box's own frame
    // shades its inside.
    qlabel->setAutoFillBackground(false);
    // The order matters: ShowAsDescribed sets the font that the size hint is measured with, and
    // the described bounds, which would otherwise overwrite the fitted size.
    ShowAsDescribed();
    ShowCaption();
  }
  void Changed(controls::Property property) override {
    ControlPeer::Changed(property);
    if (property == controls::Property::Caption) ShowCaption();
  }

 private:
  void ShowCaption() {
    auto* qlabel = static_cast<QLabel*>(Widget());
    qlabel->setText(ToQString(label_.Caption()));
    // An auto-sized label grows from its top-left corner to fit its text.
    if (label_.AutoSize()) qlabel->resize(qlabel->sizeHint());
  }
  controls::Label& label_;
};

class EditPeer : public ControlPeer {
 public:
  EditPeer(QtPlatform& platform, controls::Edit& edit)
      : ControlPeer(platform, edit, MakeWidget<QLineEdit>(platform, edit)), edit_(edit) {
    auto* line = static_cast<QLineEdit*>(Widget());
    line->setText(ToQString(edit.Text()));
    // textEdited fires for the user's edits and not for setText, so text set by the program does
    // not return to the control as typing.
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

// The text lives in the control: typing goes to TextTyped, steps go to StepUp and StepDown, and
// the resulting text comes back through Changed.
class SpinEditPeer : public ControlPeer {
 public:
  SpinEditPeer(QtPlatform& platform, controls::SpinEdit& spin)
      : ControlPeer(platform, spin, MakeWidget<FreeTextSpinBox>(platform, spin)), spin_(spin) {
    auto* box = static_cast<FreeTextSpinBox*>(Widget());
    box->setAccelerated(false);
    box->Editor()->setText(ToQString(spin.Text()));
    QObject::connect(box->Editor(), &QLineEdit::textEdited, box,
                     [this](const QString& text) { spin_.TextTyped(FromQString(text)); });
    box->stepped = [this](int steps) {
      // One of the two loops runs at most: 3 gives three StepUp calls, -2 gives two StepDown
      // calls, and 0 gives none.
      for (int i = 0; i < steps; ++i) spin_.StepUp();
      for (int i = 0; i > steps; --i) spin_.StepDown();
    };
    ShowAsDescribed();
  }
  void Changed(controls::Property property) override {
    ControlPeer::Changed(property);
    if (property == controls::Property::Text) {
      QLineEdit* line = static_cast<FreeTextSpinBox*>(Widget())->Editor();
      QSignalBlocker block(line);
      line->setText(ToQString(spin_.Text()));
    }
  }

 private:
  controls::SpinEdit& spin_;
};

class ComboBoxPeer : public ControlPeer {
 public:
  ComboBoxPeer(QtPlatform& platform, controls::ComboBox& combo)
      : ControlPeer(platform, combo, MakeWidget<QComboBox>(platform, combo)), combo_(combo) {
    auto* box = static_cast<QComboBox*>(Widget());
    box->setEditable(false);
    ShowItems();
    // activated reports a choice made by the user, even of the entry already shown, and not an
    // index set by ShowItems.
    QObject::connect(box, &QComboBox::activated, box, [this](int index) { combo_.Choose(index); });
    ShowAsDescribed();
  }
  void Changed(controls::Property property) override {
    ControlPeer::Changed(property);
    if (property == controls::Property::Items || property == controls::Property::ItemIndex) ShowItems();
  }

 private:
  void ShowItems() {
    auto* box = static_cast<QComboBox*>(Widget());
    // Clearing and refilling moves the current index about, which listeners should not hear of. Qt
    // selects entry 0 when the first item enters an empty box, so the control's index is applied
    // last; -1 leaves nothing selected.
    QSignalBlocker block(box);
    box->clear();
    for (const text::String& item : combo_.Items()) box->addItem(ToQString(item));
    box->setCurrentIndex(combo_.ItemIndex());
  }
  controls::ComboBox& combo_;
};

class GroupBoxPeer : public ControlPeer {
 public:
  GroupBoxPeer(QtPlatform& platform, controls::GroupBox& group)
      : ControlPeer(platform, group, MakeWidget<QGroupBox>(platform, group)) {
    static_cast<QGroupBox*>(Widget())->setTitle(ToQString(group.Caption()));
    ShowAsDescribed();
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

// The peer of one page. It makes no widget itself: AddPage supplies the page area, which the base
// then owns, and the tab button, which belongs to the page control's widget and is therefore held
// by a QPointer.
class TabSheetPeer : public ControlPeer {
 public:
  // Delegates so that AddPage runs once and its result can serve both the base class and tab_.
  TabSheetPeer(QtPlatform& platform, controls::TabSheet& sheet, PageControlPeer& pages)
      : TabSheetPeer(platform, sheet, pages, pages.AddPage(sheet)) {}
  void Changed(controls::Property property) override {
    // A page's visibility is the page control's business.
    if (property == controls::Property::Caption) {
      // The text goes first, because ArrangeTabs measures it to find the tab's width.
      tab_->setText(ToQString(sheet_.Caption()));
      pages_.ArrangeTabs();
    } else if (property == controls::Property::Enabled) {
      ControlPeer::Changed(property);
    }
  }

 private:
  TabSheetPeer(QtPlatform& platform, controls::TabSheet& sheet, PageControlPeer& pages, PageControlPeer::Page page)
      : ControlPeer(platform, sheet, page.area), sheet_(sheet), pages_(pages), tab_(page.tab) {
    // The font alone is applied, since the stack places its pages and decides which one shows;
    // ShowAsDescribed would interfere with both.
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

PageControlPeer::PageControlPeer(QtPlatform& platform, controls::PageControl& control)
    : ControlPeer(platform, control, MakeWidget<QWidget>(platform, control)), pageControl_(control) {
  // The exclusive group keeps one tab pressed at a time, as a row of tabs needs.
  tabs_ = new QButtonGroup(Widget());
  tabs_->setExclusive(true);
  stack_ = new QStackedWidget(Widget());
  // Has to come before the stack is placed, which reads the widget's width and height.
  ShowAsDescribed();
  const int inset = platform_.Scaled(control_, kPageInset);
  // The pages start below the tabs, at 2 + 22 + 3 = 27 before scaling. Unscaled, a 300 by 200
  // control gets its stack at (4, 27), 292 wide and 169 high.
  const int top = platform_.Scaled(control_, kTabTop + kTabHeight + kTabSpacing);
  stack_->setGeometry(inset, top, Widget()->width() - 2 * inset, Widget()->height() - top - inset);
}

// Called from the sheet's peer while that is being built. The page enters pages_ before
// ArrangeTabs and Changed run, as both walk that list.
PageControlPeer::Page PageControlPeer::AddPage(controls::TabSheet& sheet) {
  auto* area = new QWidget(stack_);
  stack_->addWidget(area);
  auto* tab = new QPushButton(ToQString(sheet.Caption()), Widget());
  tab->setCheckable(true);
  tab->setAutoDefault(false);
  // Tab reaches the button, but a mouse click does not take the focus from where it is.
  tab->setFocusPolicy(Qt::TabFocus);
  tabs_->addButton(tab);
  // The click goes to the control, whose ActivePage then drives the stack through Changed. The
  // sheet is captured by reference, so it must outlive the button.
  QObject::connect(tab, &QPushButton::clicked, tab, [this, &sheet] { pageControl_.SetActivePage(&sheet); });
  Page page{area, tab};
  pages_.emplace_back(&sheet, page);
  ArrangeTabs();
  // The new page may already be the active one, so the choice is applied again now that it has an
  // area and a tab.
  Changed(controls::Property::ActivePage);
  return page;
}

// Places the tabs from left to right in the order they were added. The caption's width is already
// in pixels, so the padding and gaps are scaled but the text is not. Unscaled, a first caption 40
// wide gives a tab of 56 at 4, and the next starts at 4 + 56 + 3 = 63.
void PageControlPeer::ArrangeTabs() {
  int left = platform_.Scaled(control_, kPageInset);
  for (auto& [sheet, page] : pages_) {
    const int width = page.tab->fontMetrics().horizontalAdvance(page.tab->text()) + platform_.Scaled(control_, kTabPadding);
    page.tab->setGeometry(left, platform_.Scaled(control_, kTabTop), width, platform_.Scaled(control_, kTabHeight));
    left += width + platform_.Scaled(control_, kTabSpacing);
  }
}

void PageControlPeer::Changed(controls::Property property) {
  ControlPeer::Changed(property);
  if (property != controls::Property::ActivePage) return;
  // If no page here matches the active one, the stack and the tabs stay as they are.
  for (auto& [sheet, page] : pages_) {
    if (sheet == pageControl_.ActivePage()) {
      stack_->setCurrentWidget(page.area);
      page.tab->setChecked(true);
    }
  }
}

// The first matching cast wins, so a class derived from another one in this chain has to be tested
// before it.
std::unique_ptr<controls::ComponentPeer> CreateControlPeer(QtPlatform& platform, controls::Component& component) {
  if (auto* spin = dynamic_cast<controls::SpinEdit*>(&component)) return std::make_unique<SpinEditPeer>(platform, *spin);
  if (auto* edit = dynamic_cast<controls::Edit*>(&component)) return std::make_unique<EditPeer>(platform, *edit);
  if (auto* button = dynamic_cast<controls::Button*>(&component)) return std::make_unique<ButtonPeer>(platform, *button);
  if (auto* label = dynamic_cast<controls::Label*>(&component)) return std::make_unique<LabelPeer>(platform, *label);
  if (auto* combo = dynamic_cast<controls::ComboBox*>(&component)) return std::make_unique<ComboBoxPeer>(platform, *combo);
  if (auto* group = dynamic_cast<controls::GroupBox*>(&component)) return std::make_unique<GroupBoxPeer>(platform, *group);
  if (auto* bar = dynamic_cast<controls::StatusBar*>(&component)) return std::make_unique<StatusBarPeer>(platform, *bar);
  if (auto* pages = dynamic_cast<controls::PageControl*>(&component)) {
    return std::make_unique<PageControlPeer>(platform, *pages);
  }
  if (auto* sheet = dynamic_cast<controls::TabSheet*>(&component)) {
    // Without a page control peer for the parent there is no stack to hold the page, and the sheet
    // gets no peer.
    auto* pages = dynamic_cast<PageControlPeer*>(platform.PeerOf(sheet->Parent()));
    if (pages == nullptr) return nullptr;
    return std::make_unique<TabSheetPeer>(platform, *sheet, *pages);
  }
  return nullptr;
}

}  // namespace qtplatform
