// SPDX-License-Identifier: MIT
#pragma once
// What a platform provides: its operating-system calls, its resources, and
// the native peers of the application object and of every control.
#include <memory>
#include <optional>
#include <string>

#include "controls/Component.h"
#include "controls/KindList.h"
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

  // The native peer of the form and of each kind it holds that has one
  // (CONTROLS_HELD_KINDS_WITH_PEERS): Create<Kind>Peer, asked for by the
  // component itself; null where the platform gives that one none.
  using PeerPointer = std::unique_ptr<ComponentPeer>;
  virtual PeerPointer CreateFormPeer(Form& form) = 0;
#define CONTROLS_DECLARE_CREATE_PEER(Kind) virtual PeerPointer Create##Kind##Peer(Kind& component) = 0;
  CONTROLS_HELD_KINDS_WITH_PEERS(CONTROLS_DECLARE_CREATE_PEER)
#undef CONTROLS_DECLARE_CREATE_PEER
};

}  // namespace controls

// A platform declares its Create<Kind>Peer of every held kind with a peer by
// writing CONTROLS_HELD_KINDS_WITH_PEERS(CONTROLS_OVERRIDE_CREATE_PEER) in its
// class, and defines each beside the peer it makes.
#define CONTROLS_OVERRIDE_CREATE_PEER(Kind) PeerPointer Create##Kind##Peer(controls::Kind& component) override;
