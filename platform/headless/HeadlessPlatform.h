// SPDX-License-Identifier: MIT
#pragma once
// A platform with no window system. Forms and the application object get
// window handles that the recorder names ("application", "Form1"); the
// message loop is whatever the test or driver supplies, and ticks arrive only
// when it delivers them.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "controls/Platform.h"
#include "platform/headless/HeadlessOs.h"

namespace headless {

class HeadlessPlatform : public controls::Platform {
 public:
  HeadlessPlatform();

  HeadlessOs& System() { return system_; }
  const HeadlessOs& System() const { return system_; }

  // The message loop; by default it returns at once.
  std::function<void(controls::Application&)> messageLoop;

  // Resources: the program's own, unless a test replaces or removes one.
  void OverrideResource(const String& type, const String& name, std::optional<std::string> bytes);

  // Non-empty: the application object's window cannot be made (no desktop),
  // with this system message.
  String applicationWindowError;

  // What the application's peer was told.
  std::optional<controls::Style> appliedStyle;
  bool terminated = false;

  // controls::Platform
  os::OperatingSystem& Os() override { return system_; }
  std::optional<std::string> LoadResource(const String& type, const String& name) override;
  std::unique_ptr<controls::ApplicationPeer> CreateApplicationPeer(controls::Application& application) override;
  // Only forms get a peer here: a window handle the recorder can name.
  PeerPointer CreateFormPeer(controls::Form& form) override;
#define HEADLESS_NO_PEER(Kind) \
  PeerPointer Create##Kind##Peer(controls::Kind&) override { return nullptr; }
  CONTROLS_HELD_KINDS_WITH_PEERS(HEADLESS_NO_PEER)
#undef HEADLESS_NO_PEER

 private:
  HeadlessOs system_;
  std::map<std::pair<String, String>, std::optional<std::string>> overrides_;
  os::WindowHandle nextHandle_ = 0x100;
};

}  // namespace headless
