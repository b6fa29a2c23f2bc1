// SPDX-License-Identifier: MIT
#include "controls/Button.h"

#include "controls/ComponentVisitor.h"
#include "controls/Form.h"
#include "controls/Platform.h"

namespace controls {

void Button::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> Button::CreatePeer(Platform& platform) { return platform.CreateButtonPeer(*this); }

bool Button::AnswersEnter() const { return Owner() != nullptr && Owner()->EnterButton() == this; }

void Button::SetCaption(const String& caption) {
  Assign(caption_, caption, Property::Caption);
}

bool Button::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<Button> properties = {
      {"Caption", [](Button& b, const DescriptionValue& v) { b.caption_ = ReadString(v); }},
      {"Default", [](Button& b, const DescriptionValue& v) { b.default_ = ReadBool(v); }},
      {"OnClick", [](Button& b, const DescriptionValue& v) { b.LoadEvent(v, b.OnClick); }},
  };
  return properties.Load(*this, key, value) || Control::LoadProperty(key, value);
}

}  // namespace controls
