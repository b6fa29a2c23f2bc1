// SPDX-License-Identifier: MIT
#include "controls/TrayIcon.h"

#include "controls/ComponentVisitor.h"
#include "controls/Platform.h"

#include "controls/Kinds.h"

namespace controls {

// Holds the icon's state and connects it to its popup menu in two steps: loading the properties
// records only the menu's name, and Loaded then looks that name up among the owner's components.
// Loaded must therefore run after the properties are read and the menu exists.
void TrayIcon::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> TrayIcon::CreatePeer(Platform& platform) { return platform.CreateTrayIconPeer(*this); }

void TrayIcon::SetHint(const String& hint) {
  Assign(hint_, hint, Property::Hint);
}

void TrayIcon::SetIcon(const Icon& icon) {
  Assign(icon_, icon, Property::Icon);
}

void TrayIcon::SetVisible(bool visible) {
  Assign(visible_, visible, Property::Visible);
}

bool TrayIcon::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "PopupMenu") {
    // Only the name is kept, so the description may place the menu after the icon.
    menuName_ = value.text;
  } else if (key == "Visible") {
    visible_ = ReadBool(value);
  } else if (key == "Hint") {
    hint_ = ReadString(value);
  } else if (key == "OnDblClick") {
    return LoadEvent(value, OnDblClick);
  } else {
    return Component::LoadProperty(key, value);
  }
  return true;
}

void TrayIcon::Loaded() {
  // Without a menu name or an owner, menu_ stays null, which callers of Menu must expect.
  if (menuName_.empty() || Owner() == nullptr) return;
  menu_ = As<PopupMenu>(Owner()->FindComponent(menuName_));
  // A menu that is named but not found stops the load, so a misspelt name does not pass as an icon
  // without a menu.
  if (menu_ == nullptr) throw DescriptionError("window description: no popup menu " + text::ToUtf8(menuName_));
}

}  // namespace controls
