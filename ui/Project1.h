// SPDX-License-Identifier: MIT
#pragma once
// The main block: runs the whole program on a platform and returns the
// process's exit status.
#include "controls/Application.h"
#include "controls/Platform.h"

namespace ui {

// An error that stops the start-up (a broken window description) is shown
// in the application's error box and ends the program with status 1.
int Project1(controls::Platform& platform);

// The main block's steps before the message loop, in their order: initialise
// the application object, give the taskbar button to the main window, set the
// title, apply the style, create the main window.
void StartProgram(controls::Application& application);

// After the message loop: destroys the windows and releases the identity.
void EndProgram(controls::Application& application);

}  // namespace ui
