// SPDX-License-Identifier: MIT
#pragma once
#include "controls/Component.h"

namespace controls {

class Edit : public Control {
 public:
  using Control::Control;
  std::string KindName() const override { return "Edit"; }
  bool IsTabStop() const override { return true; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  const String& Text() const { return text_; }
  // Sets the text from code; the peer shows it.
  void SetText(const String& text);
  // The user typed: the peer already shows this text.
  void TextTyped(const String& text) { text_ = text; }

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  String text_;
};

}  // namespace controls
