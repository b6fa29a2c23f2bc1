// SPDX-License-Identifier: MIT
#pragma once
// A top-level window built from its window description. The form owns every
// component named there, binds their events to its handlers by name, tracks
// the keyboard focus and answers Enter with its default button.
#include <memory>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/Component.h"

namespace controls {

class Application;

// The children of a control in tab order: by TabOrder, those without one
// (-1) after all that have one, ties in the order of the description. The
// form's Tab chain and a platform that orders its native windows for the
// keyboard both follow it.
std::vector<Control*> ChildrenInTabOrder(const Control& parent);

class Form : public Control {
 public:
  explicit Form(Application& application);
  ~Form() override;
  std::string KindName() const override { return "Form"; }
  void Accept(ComponentVisitor& visitor) override;
  std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) override;
  // The class name the description's root object must carry.
  virtual std::string ClassName() const = 0;

  Application& App() const { return application_; }

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  // The window's icon: the program's main icon.
  Icon WindowIcon() const { return Icon{u"MAINICON"}; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  int PixelsPerInch() const { return pixelsPerInch_; }
  bool CentredOnDesktop() const { return centred_; }
  bool MinimizeOnly() const { return minimizeOnly_; }
  bool FixedBorder() const { return fixedBorder_; }

  os::WindowHandle Handle() const { return Peer() != nullptr ? Peer()->Handle() : os::kNoWindow; }

  // Components, in the order of the description.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  Component* FindComponent(const String& name) const;
  // A handler of this form by its name, or an empty function.
  virtual NotifyEvent FindHandler(const String& name) { (void)name; return {}; }

  // Builds the components from a description (UTF-8), gives every one its
  // platform peer, then raises OnCreate. An exception from OnCreate goes to
  // the application's default handler and creation completes.
  void Create(const std::string& descriptionUtf8);
  NotifyEvent OnCreate = DoNothing();

  Control* ActiveControl() const { return activeControl_; }
  // Moves the focus from code.
  void FocusControl(Control* control);
  // The platform reports that the user moved the focus.
  void FocusMoved(Control* control);
  // The push button Enter presses now: the focused one; else, wherever the
  // focus is (a field, the list, the tabs), the default button, when it can
  // take the focus (not on a hidden page, disabled or invisible); else none.
  Button* EnterButton() const;
  // The default button, when it can take the focus (what Enter presses from
  // anything but a push button); else none.
  Button* DefaultButton() const;
  // Enter pressed anywhere in the window: clicks EnterButton(); the focus
  // stays where it is.
  void PressEnter();
  // Something that decides EnterButton() changed (the focus, a page, a
  // control shown or enabled): the buttons whose ring moves are told.
  void EnterButtonMayHaveChanged();

  // The controls Tab stops at, in its order: by tab order within each
  // parent, a container's own stop (the page control's tabs) before the
  // controls inside it; each page's controls after the page control's tabs.
  std::vector<Control*> TabOrderChain() const;
  // Where Tab (forward) or Shift+Tab takes the focus from the active
  // control: the next control of the chain that can take the focus, round
  // the ends; null when none can.
  Control* NextTabStop(bool forward) const;
  // Ctrl+Tab (forward) or Ctrl+Shift+Tab pressed anywhere in the window: the
  // page control that holds the focus, else the first one, turns its page.
  void TurnPage(bool forward);

  // Says a message to assistive technology at once (a screen reader speaks
  // it), without changing anything the window shows; the same message again
  // is said again.
  void Announce(const String& message);
  const String& Announcement() const { return announcement_; }

  void Show();
  // Closing the main form ends the application.
  void Close();

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  void LoadObject(const ObjectDescription& description, Control* parent, Component* container);
  void ApplyProperties(Component& component, const ObjectDescription& description);
  void AttachPeers();

  Application& application_;
  std::vector<std::unique_ptr<Component>> components_;
  Control* activeControl_ = nullptr;
  const Button* enterButtonTold_ = nullptr;
  String caption_;
  String announcement_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int pixelsPerInch_ = 96;
  bool centred_ = false;
  bool minimizeOnly_ = false;
  bool fixedBorder_ = false;
};

}  // namespace controls
