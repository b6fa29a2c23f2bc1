// SPDX-License-Identifier: MIT
#pragma once
// The Windows platform: the real API for the operating-system calls, the
// program file's resource section for resources, native windows for peers.
#include "controls/Platform.h"
#include "platform/win32/NotificationArea.h"
#include "platform/win32/Os.h"
#include "platform/win32/PlatformState.h"

namespace win32 {

class Win32Platform : public controls::Platform {
 public:
  Win32Platform();

  os::OperatingSystem& Os() override { return system_; }
  std::optional<std::string> LoadResource(const os::String& type, const os::String& name) override;
  // Each Create…Peer is defined in the file of the peer it makes.
  std::unique_ptr<controls::ApplicationPeer> CreateApplicationPeer(controls::Application& application) override;
  PeerPointer CreateFormPeer(controls::Form& form) override;
  CONTROLS_HELD_KINDS_WITH_PEERS(CONTROLS_OVERRIDE_CREATE_PEER)

  // The shell's notification area, as the tray icon reaches it.
  win32::NotificationArea& NotificationArea() { return notificationArea_; }

 private:
  // Made first and let go last: the windows of everything below are looked
  // up in it until they are gone.
  std::shared_ptr<PlatformState> state_ = SharedPlatformState();
  win32::NotificationArea notificationArea_;
  Win32Os system_{&notificationArea_};
  controls::Application* application_ = nullptr;
};

}  // namespace win32
