#include "controls/Menu.h"

namespace controls {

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
