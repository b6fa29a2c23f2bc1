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
  // Enter pressed anywhere in the window: clicks the default button, if it is
  // visible and enabled; the focus stays where it is.
  void PressEnter();
  // Ctrl+Tab (forward) or Ctrl+Shift+Tab pressed anywhere in the window: the
  // page control that holds the focus, else the first one, turns its page.
  void TurnPage(bool forward);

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
  String caption_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int pixelsPerInch_ = 96;
  bool centred_ = false;
  bool minimizeOnly_ = false;
  bool fixedBorder_ = false;
};

}  // namespace controls
