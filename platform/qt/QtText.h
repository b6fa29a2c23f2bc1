// SPDX-License-Identifier: MIT
#pragma once
// Between the program's UTF-16 strings and Qt's.
#include <QString>

#include "text/Utf.h"

namespace qtplatform {

inline QString ToQString(const text::String& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline text::String FromQString(const QString& text) {
  return text::String(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace qtplatform
