// SPDX-License-Identifier: MIT
#include "platform/qt/Style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <cmath>

#include "platform/qt/QtText.h"

namespace qtplatform {

QColor ColourFromBgr(controls::BgrColour colour) {
  const std::uint32_t bgr = colour.value;
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

QFont QtFont(const controls::Font& font, const std::function<int(int)>& scale) {
  QFont qfont;
  const QString name = ToQString(font.name);
  QStringList families{name};
  if (name == QStringLiteral("宋体") || name.compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0) {
    families << QStringLiteral("SimSun") << QStringLiteral("Noto Sans Mono CJK SC");
  } else if (name == QStringLiteral("微软雅黑") || name.compare(QStringLiteral("Microsoft YaHei"), Qt::CaseInsensitive) == 0) {
    families << QStringLiteral("Microsoft YaHei") << QStringLiteral("Noto Sans CJK SC");
  }
  if (!name.isEmpty()) qfont.setFamilies(families);
  if (font.height != 0) qfont.setPixelSize(std::max(1, scale(std::abs(font.height))));
  qfont.setBold(font.bold);
  return qfont;
}

namespace {

bool Focused(const QStyleOption* option) { return option != nullptr && (option->state & QStyle::State_HasFocus); }

// A two-pixel ring just inside the control's edge, over what Fusion drew.
void DrawFocusRing(const QStyleOption& option, QPainter& painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(option.palette.color(QPalette::Highlight), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(option.rect.adjusted(1, 1, -2, -2));
  painter.drawRect(option.rect.adjusted(2, 2, -3, -3));
  painter.restore();
}

}  // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  if (element == PE_PanelStatusBar && option != nullptr) {
    // A shade of the window's face, towards the middle, so the bar stands
    // apart from the form on dark and light styles alike.
    const QColor face = option->palette.color(QPalette::Window);
    painter->save();
    painter->fillRect(option->rect, face.lightness() < 128 ? face.lighter(130) : face.darker(106));
    painter->setPen(option->palette.color(QPalette::Mid));
    painter->drawLine(option->rect.topLeft(), option->rect.topRight());
    painter->restore();
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  // A line edit with a frame of its own; the field inside a spin box has
  // none, and the spin box draws the ring.
  if (element == PE_PanelLineEdit && Focused(option)) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (frame != nullptr && frame->lineWidth > 0) DrawFocusRing(*option, *painter);
  }
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element == CE_PushButton && Focused(option)) DrawFocusRing(*option, *painter);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if ((control == CC_SpinBox || control == CC_ComboBox) && Focused(option)) DrawFocusRing(*option, *painter);
}

QColor ColourFromRgb(controls::RgbColour colour) { return QColor::fromRgb(static_cast<QRgb>(colour.value)); }

QPalette StylePalette(const controls::Style& style) {
  const controls::StylePalette parts = controls::PaletteOf(style);
  auto colour = [&parts](controls::StylePart part) { return ColourFromRgb(parts[part]); };
  using Part = controls::StylePart;
  const QColor window = colour(Part::kWindow);
  const QColor windowText = colour(Part::kWindowText);
  const QColor button = colour(Part::kButton);
  const QColor border = colour(Part::kBorder);
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, windowText);
  palette.setColor(QPalette::Button, button);
  palette.setColor(QPalette::ButtonText, colour(Part::kButtonText));
  palette.setColor(QPalette::Base, colour(Part::kEdit));
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, colour(Part::kEditText));
  palette.setColor(QPalette::Highlight, colour(Part::kHighlight));
  palette.setColor(QPalette::HighlightedText, colour(Part::kHighlightText));
  palette.setColor(QPalette::ToolTipBase, window);
  palette.setColor(QPalette::ToolTipText, windowText);
  palette.setColor(QPalette::Light, button.lighter(150));
  palette.setColor(QPalette::Midlight, button.lighter(120));
  palette.setColor(QPalette::Mid, border);
  palette.setColor(QPalette::Dark, border.darker(150));
  palette.setColor(QPalette::Shadow, border.darker(250));
  QColor disabled = windowText;
  disabled.setAlpha(128);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
  palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
  return palette;
}

}  // namespace qtplatform
