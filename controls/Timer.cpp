// SPDX-License-Identifier: MIT
#include "controls/Timer.h"

#include "controls/ComponentVisitor.h"
#include "controls/Platform.h"

namespace controls {

// Keeps a timer's enabled flag and interval, reports changes to either as the one property
// TimerState, and passes the platform's ticks to the handler. Loading writes the fields directly,
// without that report.
void Timer::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> Timer::CreatePeer(Platform& platform) { return platform.CreateTimerPeer(*this); }

void Timer::SetEnabled(bool enabled) {
  Assign(enabled_, enabled, Property::TimerState);
}

void Timer::SetInterval(int milliseconds) {
  // A zero or negative interval is ignored here and the old one stays; an equal one reports no
  // change.
  if (milliseconds <= 0 || interval_ == milliseconds) return;
  interval_ = milliseconds;
  Changed(Property::TimerState);
}

bool Timer::Deliver() {
  if (!enabled_) return false;
  // The flag is tested before the handler runs, so a handler that disables the timer still counts
  // as reached.
  Raise(OnTimer);
  return true;
}

bool Timer::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<Timer> properties = {
      {"Enabled", [](Timer& t, const DescriptionValue& v) { t.enabled_ = ReadBool(v); }},
      {"Interval",
       [](Timer& t, const DescriptionValue& v) {
         const int interval = ReadInt(v);
         if (interval <= 0) throw DescriptionError("a timer interval must be positive");
         t.interval_ = interval;
       }},
      {"OnTimer", [](Timer& t, const DescriptionValue& v) { t.LoadEvent(v, t.OnTimer); }},
  };
  return properties.Load(*this, key, value) || Component::LoadProperty(key, value);
}

}  // namespace controls
