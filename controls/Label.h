// SPDX-License-Identifier: MIT
#pragma once
#include "controls/Component.h"

namespace controls {

enum class Alignment { Left, Center, Right };

// The size a caption takes when drawn in a label's font, in the units of the
// bounds it is fitted into.
struct TextExtent {
  int width = 0;
  int height = 0;
};

class Label : public Control {
 public:
  using Control::Control;
  std::string KindName() const override { return "Label"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  // A named label is announced by its name and then its caption, so a
  // display reads as what it shows.
  String AnnouncedName() const override;
  Alignment TextAlignment() const { return alignment_; }
  bool AutoSize() const { return autoSize_; }

  // Where the label stands once its caption is measured: an auto-sized label
  // takes exactly the caption's extent, keeping the edge its alignment holds
  // (left, right, or the centre line); one without auto-size keeps `placed`.
  // Peers measure with the label's own font and call this in their own units.
  Bounds FitToText(const Bounds& placed, TextExtent caption) const;

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  String caption_;
  Alignment alignment_ = Alignment::Left;
  bool autoSize_ = true;
};

}  // namespace controls
