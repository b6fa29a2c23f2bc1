// SPDX-License-Identifier: MIT
#pragma once
// The Linux desktop platform on Qt 6 Widgets: the application object, a
// native peer for every control, the tray icon, and the operating-system
// calls of QtOs (Os.h). It makes the QApplication unless one already exists.
#include <QApplication>
#include <QIcon>
#include <QTranslator>
#include <map>
#include <memory>

#include "controls/Platform.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/ProcessLauncher.h"
#include "platform/qt/Os.h"
#include "platform/qt/WindowRegistry.h"

namespace qtplatform {

class ControlPeer;
struct StartMessages;

class QtPlatform : public controls::Platform {
 public:
  QtPlatform(int& argc, char** argv, std::unique_ptr<ProcessLauncher> launcher = nullptr);
  ~QtPlatform() override;

  QtOs& System() { return system_; }
  WindowRegistry& Windows() { return windows_; }

  // The program's image resource, or a null icon; each is decoded once
  // (the window and the tray icon show the same one).
  QIcon IconResource(const controls::Icon& icon);
  // The screen's pixels for a length laid out at the form's pixels per inch.
  int Scaled(const controls::Control& control, int length) const;

  // The peers of the controls now alive and their widgets, for parents and
  // focus.
  void AddControl(const controls::Control& control, ControlPeer& peer, const QWidget* widget);
  void RemoveControl(const controls::Control& control);
  ControlPeer* PeerOf(const controls::Control* control) const;
  // The control a widget belongs to (the widget or one of its ancestors).
  controls::Control* ControlAt(const QWidget* widget) const;

  // controls::Platform
  os::OperatingSystem& Os() override { return system_; }
  std::optional<std::string> LoadResource(const text::String& type, const text::String& name) override;
  // Each Create…Peer is defined in the file of the peer it makes.
  std::unique_ptr<controls::ApplicationPeer> CreateApplicationPeer(controls::Application& application) override;
  PeerPointer CreateFormPeer(controls::Form& form) override;
  CONTROLS_HELD_KINDS_WITH_PEERS(CONTROLS_OVERRIDE_CREATE_PEER)

 private:
  void FocusChanged(QWidget* now);
  QImage DecodePng(const text::String& name);
  QIcon DecodeIcon(const text::String& name);
  // The program runs from where the package installed it, beside its icon
  // in the icon theme.
  static bool InstalledInIconTheme();
  QString ShortcutIcon();

  // Made before the application, which may say things while it starts.
  std::unique_ptr<StartMessages> startMessages_;
  std::unique_ptr<QApplication> ownApplication_;
  AccessibleKinds accessibleKinds_;
  // Qt's own texts (the fields' context menus) in the window's language.
  QTranslator qtTexts_;
  std::unique_ptr<ProcessLauncher> launcher_;
  WindowRegistry windows_;
  QtOs system_;
  std::map<const controls::Control*, ControlPeer*> peers_;
  std::map<const QWidget*, controls::Control*> controlOfWidget_;
  std::map<text::String, QIcon> icons_;
  // Ends the platform's connections to the application with the platform.
  QObject connections_;
};

}  // namespace qtplatform
