#pragma once
// The Windows platform: the real API for the operating-system calls, the
// program file's resource section for resources, native windows for peers.
#include "controls/Platform.h"
#include "platform/win32/Win32Os.h"

namespace win32 {

class Win32Platform : public controls::Platform {
 public:
  Win32Platform();

  os::OperatingSystem& Os() override { return system_; }
  std::optional<std::string> LoadResource(const os::String& type, const os::String& name) override;
  std::unique_ptr<controls::ApplicationPeer> CreateApplicationPeer(controls::Application& application) override;
  std::unique_ptr<controls::ComponentPeer> CreatePeer(controls::Component& component) override;

 private:
  Win32Os system_;
  controls::Application* application_ = nullptr;
};

}  // namespace win32
