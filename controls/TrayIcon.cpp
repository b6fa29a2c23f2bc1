// SPDX-License-Identifier: MIT
#include "controls/TrayIcon.h"

#include "controls/ComponentVisitor.h"
#include "controls/Form.h"
#include "controls/Platform.h"

#include "controls/Kinds.h"
#include "os/System.h"

namespace controls {

// Holds the icon's state and connects it to its popup menu in two steps: loading the properties
// records only the menu's name, and Loaded then looks that name up among the owner's components.
// Loaded must therefore run after the properties are read and the menu exists.
void TrayIcon::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> TrayIcon::CreatePeer(Platform& platform) { return platform.CreateTrayIconPeer(*this); }

void TrayIcon::HostLost() {
  Form* form = Owner();
  if (form == nullptr || form->Handle() == os::kNoWindow) return;
  // Showing a shown window changes nothing; a failing call is shown as any
  // event's error is.
  Raise([form] { os::System().ShowWindow(form->Handle(), os::kSwShow); });
}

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
  static const PropertyTable<TrayIcon> properties = {
      {"PopupMenu", [](TrayIcon& t, const DescriptionValue& v) { t.menuName_ = ReadIdentifier(v); }},
      {"Visible", [](TrayIcon& t, const DescriptionValue& v) { t.visible_ = ReadBool(v); }},
      {"Hint", [](TrayIcon& t, const DescriptionValue& v) { t.hint_ = ReadString(v); }},
      {"OnDblClick", [](TrayIcon& t, const DescriptionValue& v) { t.LoadEvent(v, t.OnDblClick); }},
  };
  return properties.Load(*this, key, value) || Component::LoadProperty(key, value);
}

void TrayIcon::Loaded() {
  if (menuName_.empty() || Owner() == nullptr) return;
  menu_ = As<PopupMenu>(Owner()->FindComponent(menuName_));
  if (menu_ == nullptr) throw DescriptionError("no popup menu " + text::ToUtf8(menuName_));
}

}  // namespace controls
