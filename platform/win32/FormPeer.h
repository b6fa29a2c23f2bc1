// SPDX-License-Identifier: MIT
#pragma once
// The peer of a form: a top-level window built at the description's size,
// scaled to the system DPI; it owns the fonts of its controls, hands out
// their control identifiers and answers the dialog manager (Tab, Enter).
#include <map>
#include <memory>
#include <string>

#include "controls/Form.h"
#include "platform/win32/Accessibility.h"
#include "platform/win32/Dpi.h"
#include "platform/win32/Window.h"

namespace win32 {

class FormPeer : public WindowPeer {
 public:
  // `applicationWindow` owns the form's window unless the form has the
  // taskbar button of its own (MainFormOnTaskBar).
  FormPeer(controls::Form& form, HWND applicationWindow, bool ownTaskbarButton);
  ~FormPeer() override;

  void Changed(controls::Property property) override;

  controls::Form& Owner() const { return form_; }
  // What says the form's announcements; made when the first is said.
  const Announcer* FormAnnouncer() const { return announcer_.get(); }
  const Scale& Scaling() const { return scale_; }
  // The font of a control, created once per distinct font and kept as long
  // as the form.
  HFONT FontFor(const controls::Font& font);
  // The same font at the size the description was drawn at (its pixels per
  // inch), for measuring a layout the description made.
  HFONT DesignFontFor(const controls::Font& font);
  int NextControlId() { return nextControlId_++; }
  // A control's window took the keyboard focus.
  void ControlFocused(controls::Control& control, HWND window);

  // The form's own messages; none when the default handling applies.
  std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowFirstTime();
  void RestoreFocus();

  controls::Form& form_;
  Scale scale_;
  HFONT Font(const controls::Font& font, int height);

  std::unique_ptr<Announcer> announcer_;
  std::map<std::wstring, UniqueFont> fonts_;
  HWND lastFocus_ = nullptr;
  int nextControlId_ = 100;
  bool shown_ = false;
};

// The form peer of a control's form.
FormPeer& FormPeerOf(const controls::Component& component);

}  // namespace win32
