// SPDX-License-Identifier: MIT
#include "controls/Edit.h"

#include "controls/ComponentVisitor.h"
#include "controls/Platform.h"

namespace controls {

void Edit::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> Edit::CreatePeer(Platform& platform) { return platform.CreateEditPeer(*this); }

void Edit::SetText(const String& text) {
  Assign(text_, text, Property::Text);
}

bool Edit::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<Edit> properties = {
      {"Text", [](Edit& e, const DescriptionValue& v) { e.text_ = ReadString(v); }},
  };
  return properties.Load(*this, key, value) || Control::LoadProperty(key, value);
}

}  // namespace controls
