// SPDX-License-Identifier: MIT
#pragma once
// A timer that ticks on the user-interface thread. The platform's peer starts
// a fresh interval every time the timer is enabled, so the first tick comes one
// full interval later; a tick that arrives while the timer is disabled is
// dropped here, whatever the platform's queue still held.
#include "controls/Component.h"

namespace controls {

class Timer : public Component {
 public:
  using Component::Component;
  std::string KindName() const override { return "Timer"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);

  // One tick from the platform; true when it reached the handler.
  bool Deliver();
  NotifyEvent OnTimer = DoNothing();

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  bool enabled_ = true;
  int interval_ = 1000;
};

}  // namespace controls
