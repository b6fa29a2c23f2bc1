// SPDX-License-Identifier: MIT
#include "controls/Component.h"

#include "controls/Application.h"
#include "controls/Form.h"

namespace controls {

bool Component::LoadProperty(const std::string&, const DescriptionValue&) { return false; }

void Component::LoadEvent(const DescriptionValue& value, NotifyEvent& event) {
  const String name = ReadIdentifier(value);
  NotifyEvent handler = owner_ != nullptr ? owner_->FindHandler(name) : NotifyEvent();
  if (!handler) throw DescriptionError("the form has no handler " + text::ToUtf8(name));
  event = std::move(handler);
}

void Component::Raise(const NotifyEvent& event) const {
  if (owner_ == nullptr) {
    event();
    return;
  }
  owner_->App().Dispatch(event);
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  Assign(visible_, visible, Property::Visible);
  if (Owner() != nullptr) Owner()->EnterButtonMayHaveChanged();
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  Assign(enabled_, enabled, Property::Enabled);
  if (Owner() != nullptr) Owner()->EnterButtonMayHaveChanged();
}

bool Control::CanFocus() const {
  // The form's own visibility is not asked: a window hidden to the tray
  // gets no keys, and it comes back with its focus where it was.
  for (const Control* control = this; control != nullptr && control != Owner(); control = control->Parent()) {
    if (!control->Visible() || !control->Enabled()) return false;
    if (control->Parent() != nullptr && !control->Parent()->ShowsChild(*control)) return false;
  }
  return true;
}

bool Control::IsInside(const Control* container) const {
  for (const Control* control = Parent(); control != nullptr; control = control->Parent()) {
    if (control == container) return true;
  }
  return false;
}

void Control::SetAccessibleName(const String& name) {
  Assign(accessibleName_, name, Property::AccessibleName);
}

void Control::SetAccessibleDescription(const String& description) {
  Assign(accessibleDescription_, description, Property::AccessibleDescription);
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

namespace {
enum class FontStyle { Bold };
constexpr EnumName<FontStyle> kFontStyles[] = {{u"fsBold", FontStyle::Bold}};
}  // namespace

bool Control::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<Control> properties = {
      {"Left", [](Control& c, const DescriptionValue& v) { c.bounds_.left = ReadInt(v); }},
      {"Top", [](Control& c, const DescriptionValue& v) { c.bounds_.top = ReadInt(v); }},
      {"Width", [](Control& c, const DescriptionValue& v) { c.bounds_.width = ReadInt(v); }},
      {"Height", [](Control& c, const DescriptionValue& v) { c.bounds_.height = ReadInt(v); }},
      {"Visible", [](Control& c, const DescriptionValue& v) { c.visible_ = ReadBool(v); }},
      {"Enabled", [](Control& c, const DescriptionValue& v) { c.enabled_ = ReadBool(v); }},
      {"TabOrder", [](Control& c, const DescriptionValue& v) { c.tabOrder_ = ReadInt(v); }},
      {"Hint", [](Control& c, const DescriptionValue& v) { c.hint_ = ReadString(v); }},
      {"Font.Name", [](Control& c, const DescriptionValue& v) { c.fontName_ = ReadString(v); }},
      {"Font.Height", [](Control& c, const DescriptionValue& v) { c.fontHeight_ = ReadInt(v); }},
      {"Font.Style", [](Control& c, const DescriptionValue& v) { c.fontBold_ = !ReadSet(v, kFontStyles).empty(); }},
      {"Font.Color",
       [](Control& c, const DescriptionValue& v) {
         if (v.kind == DescriptionValue::Kind::Identifier && v.text == u"clNone") {
           c.fontColor_ = std::optional<BgrColour>();
         } else {
           c.fontColor_ = BgrColour{static_cast<std::uint32_t>(ReadInt(v))};
         }
       }},
      // The program's text is UTF-16 throughout; the charset is accepted and not needed.
      {"Font.Charset", [](Control&, const DescriptionValue&) {}},
  };
  return properties.Load(*this, key, value) || Component::LoadProperty(key, value);
}

}  // namespace controls
