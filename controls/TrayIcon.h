// SPDX-License-Identifier: MIT
#pragma once
// The program's icon in the notification area, with its tooltip and menu.
#include "controls/Component.h"
#include "controls/Menu.h"

namespace controls {

class TrayIcon : public Component {
 public:
  using Component::Component;
  std::string KindName() const override { return "TrayIcon"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  const String& Hint() const { return hint_; }
  void SetHint(const String& hint);
  const Icon& IconImage() const { return icon_; }
  void SetIcon(const Icon& icon);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  PopupMenu* Menu() const { return menu_; }

  // A double click on the icon, with any mouse button.
  void DoubleClick() { Raise(OnDblClick); }
  NotifyEvent OnDblClick = DoNothing();

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;
  void Loaded() override;

 private:
  String hint_;
  Icon icon_;
  bool visible_ = false;
  PopupMenu* menu_ = nullptr;
  String menuName_;
};

}  // namespace controls
