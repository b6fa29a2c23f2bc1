// SPDX-License-Identifier: MIT
// The main window built by the Qt peers on the offscreen platform: its
// window, the fields and their keys, the page control, the window calls, the
// tray icon's menu and mouse, and the timer.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <tuple>

#include "controls/Timer.h"
#include "platform/qt/Controls.h"
#include "platform/qt/Platform.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TimerPeer.h"
#include "platform/qt/TrayIconPeer.h"
#include "tests/qt/QtTests.h"
#include "tests/qt/RecordingLauncher.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"

using qtplatform::ToQString;

namespace {

class PeersTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir home_;
  QByteArray savedHome_;
  RecordingLauncher* launcher_ = nullptr;
  std::unique_ptr<qtplatform::QtPlatform> platform_;
  std::unique_ptr<controls::Application> application_;
  bool trayAvailable_ = true;

  template <class W>
  W* WidgetOf(const controls::Control* control) {
    qtplatform::ControlPeer* peer = platform_->PeerOf(control);
    return peer != nullptr ? qobject_cast<W*>(peer->Widget()) : nullptr;
  }
  QWidget* Window() { return platform_->Windows().Find(Form1->Handle()); }
  QLineEdit* FieldOf(const controls::SpinEdit* spin) {
    return WidgetOf<QAbstractSpinBox>(spin)->findChild<QLineEdit*>();
  }
  void TypeInto(const controls::SpinEdit* spin, const QString& text) {
    QAbstractSpinBox* box = WidgetOf<QAbstractSpinBox>(spin);
    box->setFocus();
    QVERIFY(QTest::qWaitFor([box] { return box->hasFocus(); }));
    QLineEdit* field = FieldOf(spin);
    field->selectAll();
    QTest::keyClicks(field, text);
  }

 private slots:
  void initTestCase() {
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", home_.path().toUtf8());
  }
  void cleanupTestCase() { qputenv("HOME", savedHome_); }

  void init() {
    static int argc = 1;
    static char name[] = "velmora";
    static char* argv[] = {name, nullptr};
    auto launcher = std::make_unique<RecordingLauncher>();
    launcher_ = launcher.get();
    platform_ = std::make_unique<qtplatform::QtPlatform>(argc, argv, std::move(launcher));
    platform_->Windows().trayAvailable = [this] { return trayAvailable_; };
    trayAvailable_ = true;
    application_ = std::make_unique<controls::Application>(*platform_);
    ui::StartProgram(*application_);
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
  }
  void cleanup() {
    ui::EndProgram(*application_);
    application_.reset();
    platform_.reset();
  }

  void windowIsFixedWithTitleAndMinimiseOnly() {
    QWidget* window = Window();
    QCOMPARE(window->windowTitle(), QStringLiteral("Velmora1.0.20140808"));
    const int width = platform_->Scaled(*Form1, 338);
    const int height = platform_->Scaled(*Form1, 295);
    QCOMPARE(window->size(), QSize(width, height));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->windowIcon().isNull());

    QLabel* display = WidgetOf<QLabel>(Form1->Label1);
    QCOMPARE(display->text(), QStringLiteral("00:00:00"));
    QCOMPARE(display->font().pixelSize(), platform_->Scaled(*Form1, 29));
    QVERIFY(display->font().bold());
    QVERIFY(!WidgetOf<QLineEdit>(Form1->Edit_SoftVer)->isVisible());
    QCOMPARE(WidgetOf<QComboBox>(Form1->ComboBox1)->currentText(), QStringLiteral("关闭计算机"));
  }

  void enterInAFieldClicksStartAndKeepsTheTypedText() {
    TypeInto(Form1->SpinEdit3, QStringLiteral("-5"));
    QCOMPARE(ToQString(Form1->SpinEdit3->Text()), QStringLiteral("-5"));
    QTest::keyClick(FieldOf(Form1->SpinEdit3), Qt::Key_Return);
    QCOMPARE(ToQString(Form1->Button1->Caption()), QStringLiteral("停止"));
    QCOMPARE(WidgetOf<QPushButton>(Form1->Button1)->text(), QStringLiteral("停止"));
    QVERIFY(WidgetOf<QAbstractSpinBox>(Form1->SpinEdit3)->hasFocus());
    QCOMPARE(Form1->ActiveControl(), static_cast<controls::Control*>(Form1->SpinEdit3));
    QCOMPARE(FieldOf(Form1->SpinEdit3)->text(), QStringLiteral("-5"));
  }

  // Enter by real key events: a focused push button presses itself and wears
  // the default ring; elsewhere the ring and Enter are Button1's while it is
  // in sight, and after Ctrl+Tab to the other page nobody's.
  void enterPressesTheFocusedButtonAndTheDefaultRingFollowsTheFocus() {
    controls::Button* buttons[] = {Form1->Button_SYSICO, Form1->Button1, Form1->Button2, Form1->Button3};
    QString pressed;
    for (controls::Button* button : buttons) {
      button->OnClick = [&pressed, button] { pressed = ToQString(button->Name()); };
    }
    // The ring, and what assistive technology is told of it.
    auto ringOn = [&] {
      QStringList ringed;
      for (controls::Button* button : buttons) {
        QPushButton* push = WidgetOf<QPushButton>(button);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(push);
        const bool told = accessible != nullptr && accessible->state().defaultButton;
        if (push->isDefault() || told) ringed << ToQString(button->Name()) + (push->isDefault() == told ? "" : "?");
      }
      return ringed.join(QLatin1Char(','));
    };
    auto focusAndEnter = [&](QWidget* widget) {
      widget->setFocus();
      QVERIFY(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
      pressed.clear();
      QTest::keyClick(widget, Qt::Key_Return);
    };
    for (controls::Button* button : buttons) {
      focusAndEnter(WidgetOf<QPushButton>(button));
      QCOMPARE(pressed, ToQString(button->Name()));
      QCOMPARE(ringOn(), ToQString(button->Name()));
    }
    for (controls::Control* field : std::initializer_list<controls::Control*>{Form1->SpinEdit1, Form1->SpinEdit2,
                                                                             Form1->SpinEdit3, Form1->ComboBox1}) {
      focusAndEnter(WidgetOf<QWidget>(field));
      QCOMPARE(pressed, QStringLiteral("Button1"));
      QCOMPARE(ringOn(), QStringLiteral("Button1"));
      QCOMPARE(Form1->ActiveControl(), field);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
    QCOMPARE(Focused(), QStringLiteral("tab 关于"));
    pressed.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(pressed, QString());
    QCOMPARE(ringOn(), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Focused(), QStringLiteral("tab Velmora"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(pressed, QStringLiteral("Button1"));
  }

  void fieldIsClampedWhenItLosesTheFocusAndOnItsArrows() {
    TypeInto(Form1->SpinEdit2, QStringLiteral("75x"));
    TypeInto(Form1->SpinEdit3, QStringLiteral("99"));
    // Left SpinEdit2: "75x" is no number, so it reads as its minimum.
    QCOMPARE(FieldOf(Form1->SpinEdit2)->text(), QStringLiteral("0"));
    QCOMPARE(FieldOf(Form1->SpinEdit3)->text(), QStringLiteral("99"));
    QTest::keyClick(WidgetOf<QAbstractSpinBox>(Form1->SpinEdit3), Qt::Key_Up);
    QCOMPARE(FieldOf(Form1->SpinEdit3)->text(), QStringLiteral("60"));
    QTest::keyClick(WidgetOf<QAbstractSpinBox>(Form1->SpinEdit3), Qt::Key_Down);
    QCOMPARE(ToQString(Form1->SpinEdit3->Text()), QStringLiteral("59"));
  }

  // A screen reader sets a field's value (or steps it) through its
  // accessible value: the field takes it as the arrows would.
  void fieldTakesAValueGivenThroughItsAccessibleValue() {
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(WidgetOf<QAbstractSpinBox>(Form1->SpinEdit3));
    QVERIFY(field != nullptr && field->valueInterface() != nullptr);
    field->valueInterface()->setCurrentValue(5);
    QCOMPARE(ToQString(Form1->SpinEdit3->Text()), QStringLiteral("5"));
    QCOMPARE(FieldOf(Form1->SpinEdit3)->text(), QStringLiteral("5"));
    field->valueInterface()->setCurrentValue(99);
    QCOMPARE(ToQString(Form1->SpinEdit3->Text()), QStringLiteral("60"));
    QCOMPARE(field->valueInterface()->currentValue().toInt(), 60);
  }

  // What has the focus: a control's name, or a page tab's caption.
  QString Focused() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* tab = qobject_cast<QPushButton*>(focus); tab != nullptr && tab->isCheckable()) {
      return QStringLiteral("tab ") + tab->text();
    }
    controls::Control* control = platform_->ControlAt(focus);
    return control != nullptr ? ToQString(control->Name()) : QStringLiteral("nothing");
  }

  // The window's own controls by their tab order, the page control (its
  // active tab: one stop, the arrows choose the page) and then its page's
  // controls where the page control stands, and round again.
  void tabSequenceFollowsTheDescription() {
    QWidget* start = WidgetOf<QPushButton>(Form1->Button_SYSICO);
    start->setFocus();
    QVERIFY(QTest::qWaitFor([start] { return start->hasFocus(); }));
    QStringList sequence;
    for (int i = 0; i < 9; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      sequence << Focused();
    }
    QCOMPARE(sequence, (QStringList{"tab Velmora", "Button1", "SpinEdit1", "SpinEdit2", "SpinEdit3", "ComboBox1",
                                    "Button2", "Button3", "Button_SYSICO"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(Focused(), QStringLiteral("Button3"));
    // Backwards too, the page control is entered at its active tab.
    for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("SpinEdit1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(Focused(), QStringLiteral("Button1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(Focused(), QStringLiteral("tab Velmora"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(Focused(), QStringLiteral("Button_SYSICO"));

    // On the other page: its tab is the stop, then the address a screen
    // reader reads there, and the hidden page's controls are not.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(Focused(), QStringLiteral("tab 关于"));
    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("Label2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("Button2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(Focused(), QStringLiteral("tab 关于"));
  }

  // Every focusable kind shows its focus as a ring in the Highlight colour;
  // without the focus it has none.
  void focusedControlsShowARingInTheHighlightColour() {
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    QWidget* tab = nullptr;
    for (QPushButton* button : Window()->findChildren<QPushButton*>()) {
      if (button->isCheckable() && button->isChecked()) tab = button;
    }
    QWidget* elsewhere = WidgetOf<QPushButton>(Form1->Button3);
    const std::pair<const char*, QWidget*> controls[] = {
        {"Button1", WidgetOf<QPushButton>(Form1->Button1)},
        {"SpinEdit2", WidgetOf<QAbstractSpinBox>(Form1->SpinEdit2)},
        {"ComboBox1", WidgetOf<QComboBox>(Form1->ComboBox1)},
        {"Button2", WidgetOf<QPushButton>(Form1->Button2)},
        {"page tab", tab}};
    for (const auto& [name, widget] : controls) {
      QVERIFY2(widget != nullptr, name);
      elsewhere->setFocus();
      QVERIFY(QTest::qWaitFor([elsewhere] { return elsewhere->hasFocus(); }));
      const QImage unfocused = widget->grab().toImage();
      widget->setFocus();
      QVERIFY(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
      const QImage focused = widget->grab().toImage();
      QVERIFY2(focused != unfocused, name);
      const QPoint ring(focused.width() / 2, 1);
      QVERIFY2(focused.pixelColor(ring) == highlight, name);
      QVERIFY2(unfocused.pixelColor(ring) != highlight, name);
    }
  }

  void statusBarIsABarWithATopEdge() {
    const QPalette palette = QApplication::palette();
    const QImage bar = platform_->PeerOf(Form1->StatusBar1)->Widget()->grab().toImage();
    QVERIFY(bar.height() > 4);
    QCOMPARE(bar.pixelColor(bar.width() / 2, 0), palette.color(QPalette::Mid));  // the style's Border
    QVERIFY(bar.pixelColor(bar.width() / 2, bar.height() / 2) != palette.color(QPalette::Window));
  }

  void fieldMenusSpeakTheWindowsLanguage() {
    std::unique_ptr<QMenu> menu(FieldOf(Form1->SpinEdit1)->createStandardContextMenu());
    QVERIFY(!menu->actions().isEmpty());
    const QString undo = menu->actions().first()->text();
    QVERIFY2(!undo.startsWith(QStringLiteral("&Undo")), qPrintable(undo));
    QVERIFY2(undo.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(undo));
  }

  void listAndPagesReportTheUsersChoice() {
    QComboBox* list = WidgetOf<QComboBox>(Form1->ComboBox1);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(Form1->ComboBox1->ItemIndex(), 1);
    QCOMPARE(ToQString(Form1->ComboBox1->Text()), QStringLiteral("注销计算机"));

    QList<QPushButton*> tabs;
    for (QPushButton* button : Window()->findChildren<QPushButton*>()) {
      if (button->isCheckable()) tabs.push_back(button);
    }
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs[0]->text(), QStringLiteral("Velmora"));
    QCOMPARE(tabs[1]->text(), QStringLiteral("关于"));
    QTest::mouseClick(tabs[1], Qt::LeftButton);
    QCOMPARE(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
    QVERIFY(WidgetOf<QLabel>(Form1->Label2)->isVisible());
    QVERIFY(!WidgetOf<QLabel>(Form1->Label1)->isVisible());
  }

  void autoSizedLabelsFitTheirCaptionsAndGroupBoxesFillTheirPages() {
    QVERIFY(WidgetOf<QLabel>(Form1->Label2)->text().endsWith(QLatin1Char(' ')));
    QCOMPARE(WidgetOf<QLabel>(Form1->Label1)->size(), QSize(222, 42));  // no auto-size
    // A page is laid out once it is shown, with its auto-sized labels
    // fitted to their captions.
    for (auto [group, page, label] : {std::tuple{Form1->GroupBox2, Form1->TabSheet1, Form1->Label3},
                                      std::tuple{Form1->GroupBox1, Form1->TabSheet2, Form1->Label2}}) {
      Form1->PageControl1->SetActivePage(page);
      QWidget* box = WidgetOf<QWidget>(group);
      QVERIFY(QTest::qWaitFor([box] { return box->isVisible(); }));
      QTRY_COMPARE(box->geometry(), box->parentWidget()->rect());
      QVERIFY(box->parentWidget()->height() > 0);
      QLabel* widget = WidgetOf<QLabel>(label);
      QVERIFY(widget->isVisible());
      QFontMetrics metrics(widget->font());
      QVERIFY2(widget->width() >= metrics.horizontalAdvance(widget->text()), qPrintable(ToQString(label->Name())));
      QVERIFY2(widget->height() >= metrics.height(), qPrintable(ToQString(label->Name())));
    }
  }

  void windowCallsActOnTheNativeWindows() {
    os::OperatingSystem& system = platform_->System();
    QWidget* window = Window();
    const os::WindowHandle app = application_->Handle();
    QVERIFY(app != Form1->Handle());
    QWidget* appWindow = platform_->Windows().Find(app);
    QVERIFY(appWindow != nullptr && appWindow != window && appWindow->isWindow() && !appWindow->isVisible());

    QVERIFY(system.ShowWindow(Form1->Handle(), os::kSwHide));
    QVERIFY(!window->isVisible());
    QVERIFY(Form1->Visible());  // the control's own state is not the native window's
    QVERIFY(!system.ShowWindow(Form1->Handle(), os::kSwShow));
    QVERIFY(window->isVisible());

    QCOMPARE(system.GetWindowLong(app, os::kGwlExStyle), 0);
    system.SetWindowLong(app, os::kGwlExStyle, os::kWsExToolWindow);
    QCOMPARE(system.GetWindowLong(app, os::kGwlExStyle), os::kWsExToolWindow);
    QVERIFY(appWindow->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!appWindow->isVisible());
    QVERIFY(!system.ShowWindow(0x7fffffff, os::kSwShow));
  }

  void hidingWithNoTrayMinimisesInstead() {
    trayAvailable_ = false;
    Form1->Button_SYSICO->Click();
    QWidget* window = Window();
    QVERIFY(window->isVisible());
    QVERIFY(window->isMinimized());
    Form1->N1->Click();
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
  }

  void trayIconHasTheMenuTooltipAndIcon() {
    auto* tray = dynamic_cast<qtplatform::TrayIconPeer*>(Form1->TrayIcon1->Peer());
    QVERIFY(tray != nullptr);
    QStringList captions;
    for (QAction* action : tray->Menu().actions()) captions << action->text();
    QCOMPARE(captions, (QStringList{"显示", "隐藏", "退出", "关于"}));
    QCOMPARE(tray->Native().toolTip(), QStringLiteral("Velmora1.0.20140808"));
    QVERIFY(!tray->Native().icon().isNull());

    tray->Menu().actions()[3]->trigger();
    QCOMPARE(launcher_->started.back().program, QStringLiteral("/fake/bin/xdg-open"));
    QCOMPARE(launcher_->started.back().arguments,
             QStringList{QStringLiteral("http://www.velmora.example/?qq=VelmoraKit1.0.20140808")});
  }

  void trayWidgetMouseOpensTheMenuOnReleaseAndShowsOnAnyDoubleClick() {
    auto* tray = dynamic_cast<qtplatform::TrayIconPeer*>(Form1->TrayIcon1->Peer());
    // Stands in for the widget Qt docks into an XEmbed tray.
    QWidget dock;
    dock.setObjectName(QStringLiteral("QSystemTrayIconSys"));
    dock.resize(22, 22);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));

    QTest::mousePress(&dock, Qt::RightButton);
    QVERIFY(!tray->Menu().isVisible());
    QTest::mouseRelease(&dock, Qt::RightButton);
    QVERIFY(QTest::qWaitFor([tray] { return tray->Menu().isVisible(); }));
    tray->Menu().hide();

    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
      platform_->System().ShowWindow(Form1->Handle(), os::kSwHide);
      QVERIFY(!Window()->isVisible());
      QTest::mouseDClick(&dock, button);
      QVERIFY(Window()->isVisible());
    }
  }

  void timerTicksNeverEarlyAndRestartsOnEnable() {
    using Clock = std::chrono::steady_clock;
    controls::Timer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(100);
    std::vector<Clock::time_point> ticks;
    timer.OnTimer = [&ticks] { ticks.push_back(Clock::now()); };
    qtplatform::TimerPeer peer(timer);

    const Clock::time_point enabled = Clock::now();
    timer.SetEnabled(true);
    peer.Changed(controls::Property::TimerState);
    QVERIFY(QTest::qWaitFor([&ticks] { return ticks.size() >= 5; }, 5000));
    for (std::size_t n = 0; n < ticks.size(); ++n) {
      QVERIFY2(ticks[n] >= enabled + (n + 1) * std::chrono::milliseconds(100), "a tick came early");
    }

    timer.SetEnabled(false);
    peer.Changed(controls::Property::TimerState);
    const std::size_t count = ticks.size();
    QTest::qWait(250);
    QCOMPARE(ticks.size(), count);

    QTest::qWait(30);
    const Clock::time_point again = Clock::now();
    timer.SetEnabled(true);
    peer.Changed(controls::Property::TimerState);
    QVERIFY(QTest::qWaitFor([&] { return ticks.size() > count; }, 5000));
    QVERIFY2(ticks[count] >= again + std::chrono::milliseconds(100), "the first tick after enabling came early");
  }
};

}  // namespace

VELMORA_QT_TEST(PeersTest)
#include "PeersTest.moc"
