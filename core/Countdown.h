// SPDX-License-Identifier: MIT
#pragma once
// The countdown: three counters and the two steps that drive them, a press of
// the start/stop button and a tick of the one-second timer.
//
// The start button's caption is the countdown's state: "开始" idle, "停止"
// counting, "结束" finished. Minutes and seconds count down from 60, not 59,
// and hours have no bound but the input's.
#include <cstdint>

#include "core/CountdownControls.h"
#include "os/OperatingSystem.h"

namespace core {

inline constexpr char16_t kCaptionStart[] = u"开始";
inline constexpr char16_t kCaptionStop[] = u"停止";
inline constexpr char16_t kCaptionFinished[] = u"结束";
inline constexpr char16_t kDisplayZero[] = u"00:00:00";

// The remaining time; 0 when the program starts.
extern std::int32_t CountHours;
extern std::int32_t CountMinutes;
extern std::int32_t CountSeconds;

// The start/stop button: reloads the counters from the fields on every press,
// then starts an idle countdown or stops a running or finished one.
void StartOrStopCountdown(CountdownControls& controls);

// No time is left: the next tick ends the countdown and launches the action.
bool CountdownHasRunOut();

// One tick: counts down while time is left; otherwise stops the timer, shows
// "00:00:00" and launches the action whose text the list shows, owned by
// `owner` (the application's own window).
void TickCountdown(CountdownControls& controls, os::WindowHandle owner);

// "%.2d:%.2d:%.2d" of hours, minutes and seconds.
String FormatRemaining(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);

}  // namespace core
