// SPDX-License-Identifier: MIT
#pragma once
// The program's fonts and its style "Amethyst Kamri" in Qt terms.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QString>
#include <cstdint>
#include <functional>

#include "controls/Component.h"
#include "controls/Style.h"

namespace qtplatform {

// A colour of the window description (0x00BBGGRR).
QColor ColourFromBgr(controls::BgrColour colour);
// A colour of a style file (0xRRGGBB).
QColor ColourFromRgb(controls::RgbColour colour);

// The font of a control. A negative height is the character height in
// pixels at the layout's resolution; scale turns it into screen pixels. The
// Windows faces the window names are followed by CJK faces of the same kind,
// so the text renders where they are not installed (SimSun is a monospaced
// face with half-width Latin, which the spaced-out labels rely on).
QFont QtFont(const controls::Font& font, const std::function<int(int)>& scale);

// The style's colours as a palette for the Fusion style.
QPalette StylePalette(const controls::Style& style);

// Fusion with the palette's colours, plus what the program's style shows and
// Fusion does not: every focused control has a ring in the Highlight colour
// (Fusion marks a focused button only after Tab was pressed, so Space would
// start a countdown unseen), and the status bar is a bar of its own shade
// with a top edge in the Border colour (palette Mid).
class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle();
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
};

}  // namespace qtplatform
