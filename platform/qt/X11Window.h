// SPDX-License-Identifier: MIT
#pragma once
// What an X11 window manager is told about a window beyond what Qt tells it.
#include <QWidget>

namespace qtplatform {

// Asks the window manager, through the window's Motif hints, for a title bar
// with a minimise button only: no window menu, no resize handles, no maximise
// and no close button, and only moving and minimising as actions. Qt's own
// hints for such a window add the menu and resize handles. Does nothing
// where the window is not an X11 one (Wayland, offscreen).
void AskForTitleAndMinimiseOnly(QWidget& window);

}  // namespace qtplatform
