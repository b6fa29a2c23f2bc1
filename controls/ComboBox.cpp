// SPDX-License-Identifier: MIT
#include "controls/ComboBox.h"

#include "controls/ComponentVisitor.h"
#include "controls/Platform.h"

namespace controls {

void ComboBox::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> ComboBox::CreatePeer(Platform& platform) { return platform.CreateComboBoxPeer(*this); }

namespace {
int Normalised(int index, std::size_t count) {
  return index >= 0 && static_cast<std::size_t>(index) < count ? index : -1;
}
}  // namespace

void ComboBox::SetItemIndex(int index) {
  index = Normalised(index, items_.size());
  Assign(itemIndex_, index, Property::ItemIndex);
}

void ComboBox::Choose(int index) { itemIndex_ = Normalised(index, items_.size()); }

String ComboBox::Text() const { return itemIndex_ < 0 ? String() : items_[static_cast<std::size_t>(itemIndex_)]; }

namespace {
// Only the drop-down list is offered: the user picks, never types.
enum class ComboStyle { DropDownList };
constexpr EnumName<ComboStyle> kComboStyles[] = {{u"csDropDownList", ComboStyle::DropDownList}};
}  // namespace

bool ComboBox::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<ComboBox> properties = {
      {"Items", [](ComboBox& c, const DescriptionValue& v) { c.items_ = ReadList(v); }},
      {"ItemIndex", [](ComboBox& c, const DescriptionValue& v) { c.itemIndex_ = ReadInt(v); }},
      {"Style", [](ComboBox&, const DescriptionValue& v) { ReadEnum(v, kComboStyles); }},
  };
  return properties.Load(*this, key, value) || Control::LoadProperty(key, value);
}

void ComboBox::Loaded() {
  if (itemIndex_ != -1 && Normalised(itemIndex_, items_.size()) == -1) {
    throw DescriptionError("ItemIndex " + std::to_string(itemIndex_) + " of " +
                           text::ToUtf8(Name()) + " is not one of its " + std::to_string(items_.size()) +
                           " items");
  }
}

}  // namespace controls
