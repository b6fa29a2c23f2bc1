// SPDX-License-Identifier: MIT
#include "controls/StyleManager.h"

namespace controls {

// Finds a style by its reduced resource name, parses it and hands it to the application's peer. A
// missing resource, unreadable text and a stored name that differs from the requested one all take
// the same failure path, before the peer is touched.
bool TrySetStyle(Application& application, const String& name, bool showErrorDialog) {
  std::optional<std::string> file = application.GetPlatform().LoadResource(kStyleResourceType, StyleResourceName(name));
  std::optional<Style> style = file ? ParseStyle(*file) : std::nullopt;
  if (!style || style->name != name) {
    if (showErrorDialog) application.ShowErrorBox(u"Style '" + name + u"' not found");
    return false;
  }
  application.Peer().ApplyStyle(*style);
  return true;
}

}  // namespace controls
