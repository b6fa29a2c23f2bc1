// SPDX-License-Identifier: MIT
#include "controls/Timer.h"

#include "controls/Button.h"
#include "controls/Menu.h"
#include "controls/TrayIcon.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/RecordingPeer.h"

namespace {

using testing_support::RecordingPeer;

TEST(Timer, DeliversOnlyWhileEnabled) {
  controls::Timer timer(nullptr);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Deliver());
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Deliver());
  EXPECT_TRUE(timer.Deliver());
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Deliver()) << "a tick still queued when the timer stopped is dropped";
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(timer.Interval(), 1000);
}

TEST(Timer, TellsItsPeerOnlyOfRealChanges) {
  std::vector<controls::Property> log;
  controls::Timer timer(nullptr);
  timer.AttachPeer(std::make_unique<RecordingPeer>(log));
  timer.SetEnabled(true);   // already enabled
  timer.SetEnabled(false);  // the peer stops its native timer
  timer.SetEnabled(true);   // the peer starts a fresh full interval
  timer.SetInterval(0);     // refused
  timer.SetInterval(1000);  // already so
  timer.SetInterval(500);   // the peer restarts its native timer
  EXPECT_EQ(log, (std::vector<controls::Property>(3, controls::Property::TimerState)));
}

TEST(Events, StartAsDoNothingHandlers) {
  // No handler set: every event is raised into a handler that changes
  // nothing, and nothing breaks.
  std::vector<controls::Property> log;
  controls::Timer timer(nullptr);
  timer.AttachPeer(std::make_unique<RecordingPeer>(log));
  EXPECT_TRUE(timer.Deliver()) << "the tick reached the do-nothing handler";
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);

  controls::Button button(nullptr);
  button.AttachPeer(std::make_unique<RecordingPeer>(log));
  button.Click();
  EXPECT_TRUE(button.Caption().empty());
  controls::MenuItem item(nullptr);
  item.Click();
  controls::TrayIcon icon(nullptr);
  icon.DoubleClick();
  EXPECT_FALSE(icon.Visible());
  EXPECT_TRUE(log.empty()) << "no event told a peer of any change";
}

}  // namespace
