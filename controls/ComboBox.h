// SPDX-License-Identifier: MIT
#pragma once
// A drop-down list: the user can only pick one of its items, and its text is
// the item picked.
#include <vector>

#include "controls/Component.h"

namespace controls {

class ComboBox : public Control {
 public:
  using Control::Control;
  std::string KindName() const override { return "ComboBox"; }
  bool IsTabStop() const override { return true; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  const std::vector<String>& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  // From code: -1 or an index of an item; anything else selects nothing.
  void SetItemIndex(int index);
  // The user picked an item from the list; the peer already shows it.
  void Choose(int index);
  // The selected item, or empty when nothing is selected.
  String Text() const;

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;
  // The description's ItemIndex must name one of its items, or -1 for none.
  void Loaded() override;

 private:
  std::vector<String> items_;
  int itemIndex_ = -1;
};

}  // namespace controls
