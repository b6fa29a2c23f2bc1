// SPDX-License-Identifier: MIT
#pragma once
// The Qt test classes of one test program, each run by name from CTest.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qttests {

using Factory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, Factory>& Registry();

struct Registration {
  Registration(const char* name, Factory factory) { Registry()[name] = std::move(factory); }
};

}  // namespace qttests

#define VELMORA_QT_TEST(Class) \
  static const qttests::Registration registration##Class(#Class, [] { return std::make_unique<Class>(); });
