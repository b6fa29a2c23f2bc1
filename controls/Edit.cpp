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
  if (key == "Text") {
    text_ = ReadString(value);
    return true;
  }
  return Control::LoadProperty(key, value);
}

}  // namespace controls
