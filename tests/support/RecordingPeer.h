// SPDX-License-Identifier: MIT
#pragma once
// A peer that records what its control tells it, in order.
#include <vector>

#include "controls/Component.h"

namespace testing_support {

class RecordingPeer : public controls::ComponentPeer {
 public:
  explicit RecordingPeer(std::vector<controls::Property>& log) : log_(log) {}
  void Changed(controls::Property property) override { log_.push_back(property); }

 private:
  std::vector<controls::Property>& log_;
};

}  // namespace testing_support
