// SPDX-License-Identifier: MIT
#include "core/Countdown.h"

#include <cstdio>
#include <limits>

#include "core/PowerActions.h"

namespace core {

std::int32_t CountHours = 0;
std::int32_t CountMinutes = 0;
std::int32_t CountSeconds = 0;

namespace {

// A counter typed in by the user may sit at the bottom of the 32-bit range;
// taking one from it must not overflow. Where the arithmetic would go below,
// the counter is always overwritten by a borrow straight after, so stopping
// at the bottom changes nothing that can be seen.
std::int32_t Decrement(std::int32_t value) {
  return value == std::numeric_limits<std::int32_t>::min() ? value : value - 1;
}

}  // namespace

void StartOrStopCountdown(CountdownControls& controls) {
  CountHours = controls.HoursValue();
  CountMinutes = controls.MinutesValue();
  CountSeconds = controls.SecondsValue();
  if (controls.StartButtonCaption() == kCaptionStart) {
    controls.SetStartButtonCaption(kCaptionStop);
    controls.SetTimerEnabled(true);
    controls.SetDisplayVisible(true);
  } else {
    controls.SetStartButtonCaption(kCaptionStart);
    controls.SetTimerEnabled(false);
    controls.SetDisplayVisible(false);
  }
}

bool CountdownHasRunOut() { return CountHours <= 0 && CountMinutes <= 0 && CountSeconds <= 0; }

void TickCountdown(CountdownControls& controls, os::WindowHandle owner) {
  if (!CountdownHasRunOut()) {
    CountSeconds = Decrement(CountSeconds);
    if (CountSeconds <= 0 && (CountMinutes > 0 || CountHours > 0)) {
      CountMinutes = Decrement(CountMinutes);
      CountSeconds = 60;
    }
    if (CountMinutes < 0 && CountHours > 0) {
      CountHours = CountHours - 1;  // CountHours > 0 here
      CountMinutes = 60;
    }
    controls.SetDisplayCaption(FormatRemaining(CountHours, CountMinutes, CountSeconds));
    return;
  }
  controls.SetTimerEnabled(false);
  controls.SetStartButtonCaption(kCaptionFinished);
  controls.SetDisplayCaption(kDisplayZero);
  // Three separate tests, each reading the list again.
  if (controls.ActionText() == kActionShutDown) RunShutdownCommand(kShutDown, owner);
  if (controls.ActionText() == kActionLogOff) RunShutdownCommand(kLogOff, owner);
  if (controls.ActionText() == kActionRestart) RunShutdownCommand(kRestart, owner);
}

String FormatRemaining(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
  char buffer[48];
  int length = std::snprintf(buffer, sizeof buffer, "%.2d:%.2d:%.2d", static_cast<int>(hours),
                             static_cast<int>(minutes), static_cast<int>(seconds));
  return String(buffer, buffer + length);
}

}  // namespace core
