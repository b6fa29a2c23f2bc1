#include "controls/Edit.h"

namespace controls {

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
