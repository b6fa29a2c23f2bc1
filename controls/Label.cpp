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

bool Label::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "Caption") {
    caption_ = ReadString(value);
  } else if (key == "Alignment") {
    if (value.text == u"taCenter") {
      alignment_ = Alignment::Center;
    } else if (value.text == u"taRightJustify") {
      alignment_ = Alignment::Right;
    } else if (value.text == u"taLeftJustify") {
      alignment_ = Alignment::Left;
    } else {
      throw DescriptionError("window description: unknown alignment " + text::ToUtf8(value.text));
    }
  } else if (key == "AutoSize") {
    autoSize_ = ReadBool(value);
  } else if (key == "Transparent") {
    transparent_ = ReadBool(value);
  } else {
    return Control::LoadProperty(key, value);
  }
  return true;
}

}  // namespace controls
