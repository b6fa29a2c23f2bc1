// SPDX-License-Identifier: MIT
#pragma once
#include "controls/Component.h"

namespace controls {

class Button : public Control {
 public:
  using Control::Control;
  std::string KindName() const override { return "Button"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  // The default button answers Enter anywhere in its window.
  bool Default() const { return default_; }

  // The user (or code) pressed the button.
  void Click() { Raise(OnClick); }
  NotifyEvent OnClick = DoNothing();

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  String caption_;
  bool default_ = false;
};

}  // namespace controls
