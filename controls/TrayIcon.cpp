#include "controls/TrayIcon.h"

#include "controls/Form.h"

namespace controls {

void TrayIcon::SetHint(const String& hint) {
  if (hint_ == hint) return;
  hint_ = hint;
  Changed(Property::Hint);
}

void TrayIcon::SetIcon(const Icon& icon) {
  if (icon_ == icon) return;
  icon_ = icon;
  Changed(Property::Icon);
}

void TrayIcon::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed(Property::Visible);
}

bool TrayIcon::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "PopupMenu") {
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
  if (menuName_.empty() || Owner() == nullptr) return;
  menu_ = dynamic_cast<PopupMenu*>(Owner()->FindComponent(menuName_));
  if (menu_ == nullptr) throw DescriptionError("window description: no popup menu " + text::ToUtf8(menuName_));
}

}  // namespace controls
