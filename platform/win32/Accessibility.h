// SPDX-License-Identifier: MIT
#pragma once
// What assistive technology (a screen reader) reads of a native control
// beyond what the control itself says: a name, a description or a state
// given through the system's dynamic annotation, the events that tell a
// screen reader a name or a value changed, and the form's announcements.
#include "platform/win32/WindowsApi.h"

#include <functional>
#include <memory>

#include "os/OperatingSystem.h"
#include "platform/win32/Handles.h"

namespace win32 {

// One property (the name, the description, the state) of one window's
// client object, annotated on it for as long as this lives (the annotation
// is cleared again before the window goes).
class Annotation {
 public:
  Annotation(HWND window, MSAAPROPID property) : window_(window), property_(property) {}
  ~Annotation();
  Annotation(const Annotation&) = delete;
  Annotation& operator=(const Annotation&) = delete;

  // Gives the window `text` as the property, or its standard one back when
  // `text` is empty; false where the system keeps no annotations (then the
  // standard one stands).
  bool Set(const os::String& text);
  // The same with a number (a state, a live setting).
  bool SetNumber(LONG number);

 private:
  bool Services();
  void Clear();

  HWND window_;
  MSAAPROPID property_;
  // The annotation service, one for every name that lives at a time.
  std::shared_ptr<ComPtr<IAccPropServices>> services_;
  bool annotated_ = false;
};

// The state of a window's client object as the system's own object reports
// it, with the bits `added` gives ORed in while it gives any (a button drawn
// by us being the default): a callback the annotation service asks each
// time, where a state set once would stand in for all of the system's bits
// (focused, pressed, unavailable) for good.
class AddedState {
 public:
  AddedState(HWND window, std::function<LONG()> added);
  ~AddedState();
  AddedState(const AddedState&) = delete;
  AddedState& operator=(const AddedState&) = delete;

  // What the annotation service asks for the state; made even where the
  // system keeps no annotations.
  IAccPropServer* Server() const;

 private:
  class Callback;

  HWND window_;
  ComPtr<Callback> server_;
  std::shared_ptr<ComPtr<IAccPropServices>> services_;
  bool annotated_ = false;
};

// Tells assistive technology that the name of a window's client object
// changed (a button's caption, the display's time).
void NotifyNameChanged(HWND window);
// Tells assistive technology that a window's state changed (a button
// became the default, or stopped being it).
void NotifyStateChanged(HWND window);
// Tells assistive technology that a window's value changed (the list's
// action).
void NotifyValueChanged(HWND window);

// Says the form's announcements to a screen reader as a live change: a UI
// Automation notification where the system offers one (loaded when first
// needed; Windows 10 1709 and later), else the new name of a live region,
// a hidden static text of the form marked assertive.
class Announcer {
 public:
  enum class Way { Notification, LiveRegion };

  explicit Announcer(HWND form) : form_(form) {}
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

  // How the message went out.
  Way Say(const os::String& message);
  // The live region, once one was needed.
  HWND LiveRegion() const { return region_.get(); }

 private:
  bool RaiseNotification(const os::String& message);

  HWND form_;
  UniqueWindow region_;
  std::unique_ptr<Annotation> liveSetting_;
  bool looked_ = false;
  std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> automation_{nullptr, &FreeLibrary};
  void* raise_ = nullptr;
  void* hostProvider_ = nullptr;
};

}  // namespace win32
