// SPDX-License-Identifier: MIT
// The program's window built directly with Qt: the same kinds and number of
// controls at the same places, the same texts and fonts, nothing else. What
// this costs is the toolkit's own share of the program's costs.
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
#include <QWidget>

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

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(QFont(QStringLiteral("宋体"), 9));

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
  QFont big(QStringLiteral("微软雅黑"));
  big.setPixelSize(29);
  big.setBold(true);
  display->setFont(big);
  auto* units = new QLabel(QStringLiteral("              时           分           秒"), group);
  units->setGeometry(32, 38, 252, 12);
  TimeField(group, 60, 9999, 0);
  TimeField(group, 138, 60, 0);
  TimeField(group, 216, 60, 60);
  auto* actions = new QComboBox(group);
  actions->setGeometry(60, 119, 205, 22);
  actions->addItems({QStringLiteral("关闭计算机"), QStringLiteral("注销计算机"), QStringLiteral("重启计算机")});
  Button(group, QStringLiteral("开始"), 60, 154, 199, 39)->setDefault(true);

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

  window.show();
  return application.exec();
}
