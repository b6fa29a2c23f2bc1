// SPDX-License-Identifier: MIT
#pragma once
// What assistive technology (a screen reader) reads of a native control
// beyond what the control itself says: a name given through the system's
// dynamic annotation, for a control whose own text does not name it, and
// the event that tells a screen reader a name changed.
#include "platform/win32/WindowsApi.h"

#include <memory>

#include "os/OperatingSystem.h"
#include "platform/win32/Handles.h"

namespace win32 {

// The name of one window's client object, annotated on it for as long as
// this lives (the annotation is cleared again before the window goes).
class AccessibleName {
 public:
  explicit AccessibleName(HWND window) : window_(window) {}
  ~AccessibleName();
  AccessibleName(const AccessibleName&) = delete;
  AccessibleName& operator=(const AccessibleName&) = delete;

  // Gives the window `name`, or its standard name back when `name` is
  // empty; false where the system keeps no annotations (then the standard
  // name stands).
  bool Set(const os::String& name);

 private:
  void Clear();

  HWND window_;
  // The annotation service, one for every name that lives at a time.
  std::shared_ptr<ComPtr<IAccPropServices>> services_;
  bool annotated_ = false;
};

// Tells assistive technology that the name of a window's client object
// changed (a button's caption, the display's time).
void NotifyNameChanged(HWND window);

}  // namespace win32
