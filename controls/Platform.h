// SPDX-License-Identifier: MIT
#pragma once
// What a platform provides: its operating-system calls, its resources, and
// the native peers of the application object and of every control.
#include <memory>
#include <optional>
#include <string>

#include "controls/Component.h"
#include "controls/Style.h"
#include "os/OperatingSystem.h"

namespace controls {

class Application;
class Button;
class ComboBox;
class Edit;
class Form;
class GroupBox;
class Label;
class PageControl;
class SpinEdit;
class StatusBar;
class TabSheet;
class Timer;
class TrayIcon;

class ApplicationPeer {
 public:
  virtual ~ApplicationPeer() = default;
  // The application object's own hidden top-level window.
  virtual os::WindowHandle Handle() const = 0;
  virtual void Initialize() {}
  virtual void TitleChanged() {}
  virtual void MainFormOnTaskBarChanged() {}
  virtual void ApplyStyle(const Style&) {}
  // Runs the message loop until Terminate.
  virtual void Run() = 0;
  virtual void Terminate() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual os::OperatingSystem& Os() = 0;
  // A resource of the program file by type and name, or none.
  virtual std::optional<std::string> LoadResource(const String& type, const String& name) = 0;
  virtual std::unique_ptr<ApplicationPeer> CreateApplicationPeer(Application& application) = 0;

  // The native peer of each kind of component, asked for by the component
  // itself; null where the platform gives that kind none. Menus have no
  // function here: the tray icon's peer builds its menu when it is shown.
  using PeerPointer = std::unique_ptr<ComponentPeer>;
  virtual PeerPointer CreateFormPeer(Form& form) = 0;
  virtual PeerPointer CreateButtonPeer(Button& button) = 0;
  virtual PeerPointer CreateLabelPeer(Label& label) = 0;
  virtual PeerPointer CreateEditPeer(Edit& edit) = 0;
  virtual PeerPointer CreateSpinEditPeer(SpinEdit& spinEdit) = 0;
  virtual PeerPointer CreateComboBoxPeer(ComboBox& comboBox) = 0;
  virtual PeerPointer CreateGroupBoxPeer(GroupBox& groupBox) = 0;
  virtual PeerPointer CreateStatusBarPeer(StatusBar& statusBar) = 0;
  virtual PeerPointer CreatePageControlPeer(PageControl& pageControl) = 0;
  virtual PeerPointer CreateTabSheetPeer(TabSheet& tabSheet) = 0;
  virtual PeerPointer CreateTimerPeer(Timer& timer) = 0;
  virtual PeerPointer CreateTrayIconPeer(TrayIcon& trayIcon) = 0;
};

}  // namespace controls
