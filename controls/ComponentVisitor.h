// SPDX-License-Identifier: MIT
#pragma once
// One function per kind of component. Code that treats kinds differently
// (the platform's peers, the driver's property reader, lookups by kind)
// visits the component instead of testing casts in some order; a new kind
// is a compile error in every visitor that does not know it yet.
namespace controls {

class Button;
class ComboBox;
class Edit;
class Form;
class GroupBox;
class Label;
class MenuItem;
class PageControl;
class PopupMenu;
class SpinEdit;
class StatusBar;
class TabSheet;
class Timer;
class TrayIcon;

class ComponentVisitor {
 public:
  virtual ~ComponentVisitor() = default;
  virtual void Visit(Form& form) = 0;
  virtual void Visit(Button& button) = 0;
  virtual void Visit(Label& label) = 0;
  virtual void Visit(Edit& edit) = 0;
  virtual void Visit(SpinEdit& spinEdit) = 0;
  virtual void Visit(ComboBox& comboBox) = 0;
  virtual void Visit(GroupBox& groupBox) = 0;
  virtual void Visit(StatusBar& statusBar) = 0;
  virtual void Visit(PageControl& pageControl) = 0;
  virtual void Visit(TabSheet& tabSheet) = 0;
  virtual void Visit(Timer& timer) = 0;
  virtual void Visit(TrayIcon& trayIcon) = 0;
  virtual void Visit(PopupMenu& popupMenu) = 0;
  virtual void Visit(MenuItem& menuItem) = 0;
};

}  // namespace controls
