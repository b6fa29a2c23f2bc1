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
  // The native peer of a component, or null where the kind needs none.
  virtual std::unique_ptr<ComponentPeer> CreatePeer(Component& component) = 0;
};

}  // namespace controls
