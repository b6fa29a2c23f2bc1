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

bool ComboBox::LoadProperty(const std::string& key, const DescriptionValue& value) {
  if (key == "Items") {
    if (value.kind != DescriptionValue::Kind::List) throw DescriptionError("window description: a list was expected");
    items_ = value.items;
  } else if (key == "ItemIndex") {
    itemIndex_ = ReadInt(value);
  } else if (key == "Style") {
    // Only the drop-down list is offered: the user picks, never types.
    if (value.text != u"csDropDownList") throw DescriptionError("window description: only csDropDownList is supported");
  } else {
    return Control::LoadProperty(key, value);
  }
  return true;
}

void ComboBox::Loaded() {
  if (itemIndex_ != -1 && Normalised(itemIndex_, items_.size()) == -1) {
    throw DescriptionError("window description: ItemIndex " + std::to_string(itemIndex_) + " of " +
                           text::ToUtf8(Name()) + " is not one of its " + std::to_string(items_.size()) +
                           " items");
  }
}

}  // namespace controls
