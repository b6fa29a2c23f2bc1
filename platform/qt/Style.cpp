#include "platform/qt/Style.h"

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

QColor ColourFromRgb(controls::RgbColour colour) { return QColor::fromRgb(static_cast<QRgb>(colour.value)); }

QPalette StylePalette(const controls::Style& style) {
  auto colour = [&style](const char* part, std::uint32_t fallback) {
    return ColourFromRgb(style.Colour(part, fallback));
  };
  const QColor window = colour("Window", 0xF0F0F0);
  const QColor windowText = colour("WindowText", 0x000000);
  const QColor button = colour("Button", 0xE1E1E1);
  const QColor border = colour("Border", 0xA0A0A0);
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, windowText);
  palette.setColor(QPalette::Button, button);
  palette.setColor(QPalette::ButtonText, colour("ButtonText", 0x000000));
  palette.setColor(QPalette::Base, colour("Edit", 0xFFFFFF));
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::Text, colour("EditText", 0x000000));
  palette.setColor(QPalette::Highlight, colour("Highlight", 0x0078D7));
  palette.setColor(QPalette::HighlightedText, colour("HighlightText", 0xFFFFFF));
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
