// SPDX-License-Identifier: MIT
#include "controls/Component.h"

#include <limits>

#include "controls/Application.h"
#include "controls/Form.h"

namespace controls {

namespace {
[[noreturn]] void BadValue(const char* expected) {
  throw DescriptionError(std::string("window description: ") + expected + " was expected");
}
}  // namespace

bool ReadBool(const DescriptionValue& value) {
  if (value.kind == DescriptionValue::Kind::Identifier) {
    if (value.text == u"true") return true;
    if (value.text == u"false") return false;
  }
  BadValue("true or false");
}

int ReadInt(const DescriptionValue& value) {
  if (value.kind != DescriptionValue::Kind::Integer || value.integer < std::numeric_limits<int>::min() ||
      value.integer > std::numeric_limits<int>::max()) {
    BadValue("a 32-bit integer");
  }
  return static_cast<int>(value.integer);
}

String ReadString(const DescriptionValue& value) {
  if (value.kind != DescriptionValue::Kind::Quoted) BadValue("a quoted string");
  return value.text;
}

bool Component::LoadProperty(const std::string&, const DescriptionValue&) { return false; }

bool Component::LoadEvent(const DescriptionValue& value, NotifyEvent& event) {
  if (value.kind != DescriptionValue::Kind::Identifier) BadValue("a handler name");
  if (owner_ == nullptr) return false;
  NotifyEvent handler = owner_->FindHandler(value.text);
  if (!handler) {
    throw DescriptionError("window description: the form has no handler " + text::ToUtf8(value.text));
  }
  event = std::move(handler);
  return true;
}

void Component::Raise(const NotifyEvent& event) const {
  if (owner_ == nullptr) {
    event();
    return;
  }
  owner_->App().Dispatch(event);
}

void Control::SetVisible(bool visible) {
  Assign(visible_, visible, Property::Visible);
}

void Control::SetEnabled(bool enabled) {
  Assign(enabled_, enabled, Property::Enabled);
}

void Control::SetAccessibleName(const String& name) {
  Assign(accessibleName_, name, Property::AccessibleName);
}

Font Control::EffectiveFont() const {
  Font font = parent_ != nullptr ? parent_->EffectiveFont() : Font{};
  if (fontName_) font.name = *fontName_;
  if (fontHeight_) font.height = *fontHeight_;
  if (fontBold_) font.bold = *fontBold_;
  if (fontColor_) font.color = *fontColor_;
  return font;
}

bool Control::Focused() const { return Owner() != nullptr && Owner()->ActiveControl() == this; }

void Control::SetFocus() {
  if (Owner() != nullptr) Owner()->FocusControl(this);
}

bool Control::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "Left") {
    bounds_.left = ReadInt(value);
  } else if (key == "Top") {
    bounds_.top = ReadInt(value);
  } else if (key == "Width") {
    bounds_.width = ReadInt(value);
  } else if (key == "Height") {
    bounds_.height = ReadInt(value);
  } else if (key == "Visible") {
    visible_ = ReadBool(value);
  } else if (key == "Enabled") {
    enabled_ = ReadBool(value);
  } else if (key == "TabOrder") {
    tabOrder_ = ReadInt(value);
  } else if (key == "Hint") {
    hint_ = ReadString(value);
  } else if (key == "Font.Name") {
    fontName_ = ReadString(value);
  } else if (key == "Font.Height") {
    fontHeight_ = ReadInt(value);
  } else if (key == "Font.Style") {
    if (value.kind != DescriptionValue::Kind::Set) throw DescriptionError("window description: a set was expected");
    fontBold_ = false;
    for (const String& item : value.items) {
      if (item != u"fsBold") throw DescriptionError("window description: unknown font style " + text::ToUtf8(item));
      fontBold_ = true;
    }
  } else if (key == "Font.Color") {
    if (value.kind == DescriptionValue::Kind::Identifier && value.text == u"clNone") {
      fontColor_ = std::optional<BgrColour>();
    } else {
      fontColor_ = BgrColour{static_cast<std::uint32_t>(ReadInt(value))};
    }
  } else if (key == "Font.Charset") {
    // The program's text is UTF-16 throughout; the charset is accepted and not needed.
  } else {
    return Component::LoadProperty(key, value);
  }
  return true;
}

}  // namespace controls
