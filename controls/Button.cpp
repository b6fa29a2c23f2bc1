// SPDX-License-Identifier: MIT
#include "controls/Button.h"

#include "controls/ComponentVisitor.h"
#include "controls/Platform.h"

namespace controls {

void Button::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> Button::CreatePeer(Platform& platform) { return platform.CreateButtonPeer(*this); }

void Button::SetCaption(const String& caption) {
  Assign(caption_, caption, Property::Caption);
}

bool Button::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "Caption") {
    caption_ = ReadString(value);
  } else if (key == "Default") {
    default_ = ReadBool(value);
  } else if (key == "OnClick") {
    return LoadEvent(value, OnClick);
  } else {
    return Control::LoadProperty(key, value);
  }
  return true;
}

}  // namespace controls
