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
  // The notification area that held the icon went away (its host ended or
  // refused the icon). A form hidden to the icon would be out of reach, and
  // a running countdown with it, so the owner form is shown again; it goes
  // back to the icon only when the user hides it again. Each platform's
  // peer reports the loss its own way.
  void HostLost();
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
