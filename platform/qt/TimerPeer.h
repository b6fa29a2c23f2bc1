// SPDX-License-Identifier: MIT
#pragma once
// The peer of a timer: a precise Qt timer (the coarse default fires up to 5 %
// early) aimed at absolute deadlines start + n × interval, so ticks do not
// drift, restarted on every enable so the first tick is one full interval
// later. A tick that comes late is delivered once, as a Windows timer's is.
#include <QTimer>
#include <chrono>

#include "controls/Timer.h"

namespace qtplatform {

class TimerPeer : public controls::ComponentPeer {
 public:
  explicit TimerPeer(controls::Timer& timer);
  void Changed(controls::Property property) override;

 private:
  using Clock = std::chrono::steady_clock;
  void Restart();
  void ScheduleNext();
  void Fired();
  Clock::time_point Deadline(long long tick) const;

  controls::Timer& timer_;
  QTimer native_;
  Clock::time_point start_;
  long long nextTick_ = 1;
};

}  // namespace qtplatform
