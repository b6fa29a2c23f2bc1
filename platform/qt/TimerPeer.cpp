// SPDX-License-Identifier: MIT
#include "platform/qt/TimerPeer.h"

#include "platform/qt/Platform.h"

namespace qtplatform {

TimerPeer::TimerPeer(controls::Timer& timer) : timer_(timer) {
  native_.setTimerType(Qt::PreciseTimer);
  native_.setSingleShot(true);
  QObject::connect(&native_, &QTimer::timeout, &native_, [this] { Fired(); });
  Restart();
}

void TimerPeer::Changed(controls::Property property) {
  if (property == controls::Property::TimerState) Restart();
}

TimerPeer::Clock::time_point TimerPeer::Deadline(long long tick) const {
  return start_ + tick * std::chrono::milliseconds(timer_.Interval());
}

void TimerPeer::Restart() {
  native_.stop();
  if (!timer_.Enabled()) return;
  start_ = Clock::now();
  nextTick_ = 1;
  ScheduleNext();
}

void TimerPeer::ScheduleNext() {
  const auto remaining = Deadline(nextTick_) - Clock::now();
  // Rounded up: a timer never fires before it is due.
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
  native_.start(static_cast<int>(std::max<long long>(0, milliseconds)));
}

void TimerPeer::Fired() {
  const Clock::time_point now = Clock::now();
  if (now < Deadline(nextTick_)) {
    ScheduleNext();
    return;
  }
  while (Deadline(nextTick_) <= now) ++nextTick_;
  ScheduleNext();
  // The handler may disable the timer (or end the program); nothing of this
  // peer is touched after it.
  timer_.Deliver();
}

controls::Platform::PeerPointer QtPlatform::CreateTimerPeer(controls::Timer& timer) {
  return std::make_unique<TimerPeer>(timer);
}

}  // namespace qtplatform
