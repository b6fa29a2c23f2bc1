// SPDX-License-Identifier: MIT
#pragma once
// A popup menu and its items.
#include <vector>

#include "controls/Component.h"

namespace controls {

class MenuItem : public Component {
 public:
  using Component::Component;
  std::string KindName() const override { return "MenuItem"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  const String& Caption() const { return caption_; }
  // The user (or code) chose the item.
  void Click() { Raise(OnClick); }
  NotifyEvent OnClick = DoNothing();

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  String caption_;
};

class PopupMenu : public Component {
 public:
  using Component::Component;
  std::string KindName() const override { return "PopupMenu"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  const std::vector<MenuItem*>& Items() const { return items_; }
  void AddItem(MenuItem* item) { items_.push_back(item); }

 private:
  std::vector<MenuItem*> items_;
};

}  // namespace controls
