// SPDX-License-Identifier: MIT
#include "controls/Label.h"

#include "controls/ComponentVisitor.h"
#include "controls/Platform.h"

namespace controls {

void Label::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> Label::CreatePeer(Platform& platform) { return platform.CreateLabelPeer(*this); }

void Label::SetCaption(const String& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Changed(Property::Caption);
  if (!AccessibleName().empty()) Changed(Property::AccessibleName);
}

String Label::AnnouncedName() const {
  if (AccessibleName().empty()) return String();
  return AccessibleName() + u" " + caption_;
}

Bounds Label::FitToText(const Bounds& placed, TextExtent caption) const {
  if (!autoSize_) return placed;
  Bounds fitted{placed.left, placed.top, caption.width, caption.height};
  if (alignment_ == Alignment::Right) fitted.left = placed.left + placed.width - caption.width;
  if (alignment_ == Alignment::Center) fitted.left = placed.left + (placed.width - caption.width) / 2;
  return fitted;
}

namespace {
constexpr EnumName<Alignment> kAlignments[] = {
    {u"taLeftJustify", Alignment::Left}, {u"taRightJustify", Alignment::Right}, {u"taCenter", Alignment::Center}};
}  // namespace

bool Label::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<Label> properties = {
      {"Caption", [](Label& l, const DescriptionValue& v) { l.caption_ = ReadString(v); }},
      {"Alignment", [](Label& l, const DescriptionValue& v) { l.alignment_ = ReadEnum(v, kAlignments); }},
      {"AutoSize", [](Label& l, const DescriptionValue& v) { l.autoSize_ = ReadBool(v); }},
      // Every platform paints a label on its parent's face: a label is always
      // transparent, so the value is checked and not kept.
      {"Transparent", [](Label&, const DescriptionValue& v) { ReadBool(v); }},
  };
  return properties.Load(*this, key, value) || Control::LoadProperty(key, value);
}

}  // namespace controls
