#pragma once
#include "controls/Component.h"

namespace controls {

enum class Alignment { Left, Center, Right };

class Label : public Control {
 public:
  using Control::Control;
  std::string KindName() const override { return "Label"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  Alignment TextAlignment() const { return alignment_; }
  bool AutoSize() const { return autoSize_; }
  bool Transparent() const { return transparent_; }

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  String caption_;
  Alignment alignment_ = Alignment::Left;
  bool autoSize_ = true;
  bool transparent_ = false;
};

}  // namespace controls
