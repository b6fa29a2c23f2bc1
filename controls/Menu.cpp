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
  static const PropertyTable<MenuItem> properties = {
      {"Caption", [](MenuItem& m, const DescriptionValue& v) { m.caption_ = ReadString(v); }},
      {"OnClick", [](MenuItem& m, const DescriptionValue& v) { m.LoadEvent(v, m.OnClick); }},
  };
  return properties.Load(*this, key, value) || Component::LoadProperty(key, value);
}

}  // namespace controls
