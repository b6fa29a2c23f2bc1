// SPDX-License-Identifier: MIT
#pragma once
// The few operations the countdown needs of the window's controls, so that it
// builds and runs without any window system.
#include <cstdint>

#include "text/Utf.h"

namespace core {

using text::String;

class CountdownControls {
 public:
  virtual ~CountdownControls() = default;
  virtual std::int32_t HoursValue() const = 0;    // SpinEdit1.Value
  virtual std::int32_t MinutesValue() const = 0;  // SpinEdit2.Value
  virtual std::int32_t SecondsValue() const = 0;  // SpinEdit3.Value
  virtual String StartButtonCaption() const = 0;  // Button1
  virtual void SetStartButtonCaption(const String& caption) = 0;
  virtual void SetDisplayCaption(const String& caption) = 0;  // Label1
  virtual void SetDisplayVisible(bool visible) = 0;
  virtual String ActionText() const = 0;  // ComboBox1
  virtual void SetTimerEnabled(bool enabled) = 0;  // Timer1
};

}  // namespace core
