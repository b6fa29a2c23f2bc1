#include "controls/Edit.h"

namespace controls {

void Edit::SetText(const String& text) {
  if (text_ == text) return;
  text_ = text;
  Changed(Property::Text);
}

bool Edit::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "Text") {
    text_ = ReadString(value);
    return true;
  }
  return Control::LoadProperty(key, value);
}

}  // namespace controls
