// SPDX-License-Identifier: MIT
#include "controls/Menu.h"

#include "controls/ComponentVisitor.h"
#include "controls/Platform.h"

namespace controls {

void PopupMenu::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
// Menus are built natively by the tray icon's peer when it shows them.
std::unique_ptr<ComponentPeer> PopupMenu::CreatePeer(Platform&) { return nullptr; }

void MenuItem::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
// Menus are built natively by the tray icon's peer when it shows them.
std::unique_ptr<ComponentPeer> MenuItem::CreatePeer(Platform&) { return nullptr; }

bool MenuItem::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "Caption") {
    caption_ = ReadString(value);
  } else if (key == "OnClick") {
    return LoadEvent(value, OnClick);
  } else {
    return Component::LoadProperty(key, value);
  }
  return true;
}

}  // namespace controls
