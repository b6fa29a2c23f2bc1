// SPDX-License-Identifier: MIT
#pragma once
// A number field with up and down arrows. Its text is whatever the user
// typed; Value reads that text as a number without changing it, and the text
// is brought into range only when the field loses the focus or is stepped.
#include <cstdint>
#include <optional>

#include "controls/Edit.h"

namespace controls {

class SpinEdit : public Edit {
 public:
  using Edit::Edit;
  std::string KindName() const override { return "SpinEdit"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  std::int32_t MinValue() const { return minValue_; }
  std::int32_t MaxValue() const { return maxValue_; }

  // The whole text as a signed 32-bit decimal integer, else MinValue.
  std::int32_t Value() const;
  // Sets the text to the value brought into range.
  void SetValue(std::int64_t value);

  // The arrows: one step from the current value, kept in range.
  void StepUp() { SetValue(static_cast<std::int64_t>(Value()) + 1); }
  void StepDown() { SetValue(static_cast<std::int64_t>(Value()) - 1); }

  // Rewrites the text as the value in range, if it is not that already.
  void ClampToRange() { SetValue(Value()); }
  void FocusLost() override { ClampToRange(); }

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  std::int32_t Clamp(std::int64_t value) const;

  std::int32_t minValue_ = 0;
  std::int32_t maxValue_ = 100;
};

// Reads a signed 32-bit decimal integer that is the whole of the text:
// an optional sign and at least one digit, nothing else.
std::optional<std::int32_t> ParseInt32(const String& text);

}  // namespace controls
