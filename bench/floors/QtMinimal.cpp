// SPDX-License-Identifier: MIT
// The smallest Qt window of the program's size: one button, one label.
// With --count a 1 s timer rewrites the label, as a running countdown does.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("floor-qt-minimal"));
  window.setFixedSize(338, 295);
  QLabel label(QStringLiteral("00:00:00"), &window);
  label.setGeometry(47, 98, 222, 42);
  QPushButton button(QStringLiteral("Start"), &window);
  button.setGeometry(64, 181, 199, 39);

  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  int remaining = 3600;
  QObject::connect(&timer, &QTimer::timeout, &label, [&] {
    --remaining;
    label.setText(QString::asprintf("%.2d:%.2d:%.2d", remaining / 3600, remaining / 60 % 60, remaining % 60));
  });
  if (argc > 1 && std::strcmp(argv[1], "--count") == 0) timer.start(1000);

  window.show();
  return application.exec();
}
