// SPDX-License-Identifier: MIT
// The program's window built directly with Qt: the same kinds and number of
// controls at the same places, the same texts and fonts, nothing else. What
// this costs is the toolkit's own share of the program's costs.
// With --count the start button starts a 1 s precise timer that rewrites the
// display as the program's countdown does, and the window prints where its
// display, hours field and start button are (window coordinates), so that a
// countdown can be started and watched in it exactly as in the program.
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

QSpinBox* TimeField(QWidget* parent, int left, int maximum, int value) {
  auto* field = new QSpinBox(parent);
  field->setGeometry(left, 34, 49, 21);
  field->setRange(0, maximum);
  field->setValue(value);
  return field;
}

QPushButton* Button(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(left, top, width, height);
  return button;
}

// The faces the program asks for: the Windows name first, then its Latin
// name and the face that stands in for it here.
QFont Face(const QString& name, const QString& latin, const QString& standIn) {
  QFont font;
  font.setFamilies({name, latin, standIn});
  return font;
}

void PrintRect(const char* what, const QWidget& widget, const QWidget& window) {
  const QPoint at = widget.mapTo(&window, QPoint(0, 0));
  std::printf("%s %d %d %d %d ", what, at.x(), at.y(), widget.width(), widget.height());
}

}  // namespace

int main(int argc, char** argv) {
  const bool counting = argc > 1 && std::strcmp(argv[1], "--count") == 0;
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont normal = Face(QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans Mono CJK SC"));
  normal.setPointSize(9);
  QApplication::setFont(normal);

  QWidget window;
  window.setWindowTitle(QStringLiteral("floor-qt-controls"));
  window.setFixedSize(338, 295);

  auto* pages = new QTabWidget(&window);
  pages->setGeometry(0, 0, 338, 241);
  pages->setDocumentMode(true);  // tabs drawn as buttons, no frame around the page
  pages->tabBar()->setDrawBase(false);
  auto* page = new QWidget;
  pages->addTab(page, QStringLiteral("Velmora"));
  auto* about = new QWidget;
  pages->addTab(about, QStringLiteral("关于"));

  auto* group = new QGroupBox(page);
  group->setGeometry(0, 0, 330, 210);
  auto* display = new QLabel(QStringLiteral("00:00:00"), group);
  display->setGeometry(43, 71, 222, 42);
  display->setAlignment(Qt::AlignCenter);
  QFont big = Face(QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"));
  big.setPixelSize(29);
  big.setBold(true);
  display->setFont(big);
  auto* units = new QLabel(QStringLiteral("              时           分           秒"), group);
  units->setGeometry(32, 38, 252, 12);
  QSpinBox* hours = TimeField(group, 60, 9999, 0);
  QSpinBox* minutes = TimeField(group, 138, 60, 0);
  QSpinBox* seconds = TimeField(group, 216, 60, 60);
  auto* actions = new QComboBox(group);
  actions->setGeometry(60, 119, 205, 22);
  actions->addItems({QStringLiteral("关闭计算机"), QStringLiteral("注销计算机"), QStringLiteral("重启计算机")});
  QPushButton* start = Button(group, QStringLiteral("开始"), 60, 154, 199, 39);
  start->setDefault(true);

  Button(&window, QStringLiteral("托盘"), 247, 245, 75, 25);
  Button(&window, QStringLiteral("退出"), 166, 245, 75, 25);
  Button(&window, QStringLiteral("更新"), 85, 245, 75, 25);
  auto* status = new QStatusBar(&window);
  status->setGeometry(0, 276, 338, 19);
  status->setSizeGripEnabled(false);

  QPixmap picture(16, 16);
  picture.fill(QColor(0xA8, 0x75, 0xE0));
  QSystemTrayIcon tray{QIcon(picture)};
  tray.setToolTip(QStringLiteral("floor-qt-controls"));
  tray.show();

  // Counting: what a running countdown does to the window, with nothing of
  // the program's own between the timer and the label.
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  int remaining = 0;
  QObject::connect(&timer, &QTimer::timeout, display, [&] {
    if (remaining > 0) --remaining;
    display->setText(QString::asprintf("%.2d:%.2d:%.2d", remaining / 3600, remaining / 60 % 60, remaining % 60));
  });
  if (counting) {
    QObject::connect(start, &QPushButton::clicked, &timer, [&] {
      remaining = hours->value() * 3600 + minutes->value() * 60 + seconds->value();
      start->setText(QStringLiteral("停止"));
      timer.start(1000);
    });
  }

  window.show();
  if (counting) {
    QTimer::singleShot(0, &window, [&] {
      PrintRect("display", *display, window);
      PrintRect("hours", *hours, window);
      PrintRect("start", *start, window);
      std::printf("\n");
      std::fflush(stdout);
    });
  }
  return application.exec();
}
