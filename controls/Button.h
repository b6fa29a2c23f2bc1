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
  // The default button answers Enter in its window wherever no other push
  // button has the focus (Form::EnterButton).
  bool Default() const { return default_; }
  // Whether Enter presses this button now: it wears the default ring.
  bool AnswersEnter() const;
  // The form found that AnswersEnter changed.
  void EnterStateChanged() { Changed(Property::Default); }
  bool IsTabStop() const override { return true; }

  // The user (or code) pressed the button.
  void Click() { Raise(OnClick); }
  NotifyEvent OnClick = DoNothing();

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  String caption_;
  bool default_ = false;
};

}  // namespace controls
