// SPDX-License-Identifier: MIT
// Runs one registered test class: qt-tests CLASS [QTest options].
#include <QApplication>
#include <QtTest>
#include <cstdio>

#include "tests/qt/QtTests.h"

namespace qttests {
// Built on the first call, so a Registration constructed during static initialization finds the
// map ready, whichever source file is initialized first.
std::map<std::string, Factory>& Registry() {
  static std::map<std::string, Factory> registry;
  return registry;
}
}  // namespace qttests

int main(int argc, char** argv) {
  // No test reaches the session manager of whoever runs the tests: with no
  // desktop named, a power action goes to the recording fake tools.
  qputenv("XDG_CURRENT_DESKTOP", "");
  QApplication application(argc, argv);
  if (argc < 2 || qttests::Registry().count(argv[1]) == 0) {
    std::fprintf(stderr, "usage: %s CLASS [options]; classes:", argv[0]);
    for (const auto& [name, factory] : qttests::Registry()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::unique_ptr<QObject> test = qttests::Registry()[argv[1]]();
  argv[1] = argv[0];
  return QTest::qExec(test.get(), argc - 1, argv + 1);
}
