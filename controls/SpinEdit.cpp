// SPDX-License-Identifier: MIT
#include "controls/SpinEdit.h"

#include "controls/ComponentVisitor.h"
#include "controls/Platform.h"

#include <algorithm>
#include <limits>
#include <string>

namespace controls {

// The field's text is the only store of its number: reading parses the text, and setting writes
// clamped decimal digits back into it. Text that does not parse reads as the minimum, so leaving a
// field that holds "abc" turns it into that minimum. Loading takes the limits and the text as the
// description gives them, without clamping.
void SpinEdit::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> SpinEdit::CreatePeer(Platform& platform) { return platform.CreateSpinEditPeer(*this); }

std::optional<std::int32_t> ParseInt32(const String& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  // Accumulate the magnitude in 64 bits and stop as soon as it cannot fit.
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < u'0' || c > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (c - u'0');
    // Testing after each digit keeps the 64-bit product from overflowing however long the text is,
    // because at most 2147483648 is ever multiplied by ten.
    if (magnitude > kLimit) return std::nullopt;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  // The limit lets 2147483648 through for the sake of the minus sign: "-2147483648" is accepted,
  // the same digits without the sign are refused here.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The result may lie outside the range: with limits 0 and 100, the text "150" reads as 150 until
// SetValue rewrites it.
std::int32_t SpinEdit::Value() const { return ParseInt32(Text()).value_or(minValue_); }

// The 64-bit parameter leaves room for a step past either end of the 32-bit range. std::clamp
// requires that minValue_ is not above maxValue_.
std::int32_t SpinEdit::Clamp(std::int64_t value) const {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, minValue_, maxValue_));
}

void SpinEdit::SetValue(std::int64_t value) {
  std::string digits = std::to_string(Clamp(value));
  SetText(String(digits.begin(), digits.end()));
}

bool SpinEdit::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<SpinEdit> properties = {
      {"MinValue", [](SpinEdit& s, const DescriptionValue& v) { s.minValue_ = ReadInt(v); }},
      {"MaxValue", [](SpinEdit& s, const DescriptionValue& v) { s.maxValue_ = ReadInt(v); }},
      {"Value",
       [](SpinEdit& s, const DescriptionValue& v) {
         std::string digits = std::to_string(ReadInt(v));
         s.TextTyped(String(digits.begin(), digits.end()));
       }},
  };
  return properties.Load(*this, key, value) || Edit::LoadProperty(key, value);
}

}  // namespace controls
