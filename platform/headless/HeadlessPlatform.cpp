// SPDX-License-Identifier: MIT
#include "platform/headless/HeadlessPlatform.h"

#include "controls/Application.h"
#include "controls/Form.h"
#include "res/EmbeddedResources.h"

namespace headless {

namespace {

// Stands in for a window system by giving the application object and the forms plain numbered
// handles. All handles come from one counter and are named in the recording system as each peer is
// created, so the log can show names. The application's peer passes what it is told to the
// platform's public members, and a form's peer copies the form's visibility into the system's
// window state. Peers hold references, so the platform and the controls must outlive them.
class HeadlessApplicationPeer : public controls::ApplicationPeer {
 public:
  HeadlessApplicationPeer(HeadlessPlatform& platform, controls::Application& application, os::WindowHandle handle)
      : platform_(platform), application_(application), handle_(handle) {}
  os::WindowHandle Handle() const override { return handle_; }
  void ApplyStyle(const controls::Style& style) override { platform_.appliedStyle = style; }
  void Run() override {
    if (platform_.messageLoop) platform_.messageLoop(application_);
  }
  // This only sets a flag. A message loop that is already running has to look at it and return by
  // itself.
  void Terminate() override { platform_.terminated = true; }

 private:
  HeadlessPlatform& platform_;
  controls::Application& application_;
  os::WindowHandle handle_;
};

class HeadlessWindowPeer : public controls::ComponentPeer {
 public:
  HeadlessWindowPeer(HeadlessOs& system, controls::Form& form, os::WindowHandle handle)
      : system_(system), form_(form), handle_(handle) {}
  os::WindowHandle Handle() const override { return handle_; }
  void Changed(controls::Property property) override {
    // SetWindowShown changes the state without recording a call, so the log holds only what the
    // program asked of the system.
    if (property == controls::Property::Visible) system_.SetWindowShown(handle_, form_.Visible());
  }

 private:
  HeadlessOs& system_;
  controls::Form& form_;
  os::WindowHandle handle_;
};

}  // namespace

HeadlessPlatform::HeadlessPlatform() = default;

void HeadlessPlatform::OverrideResource(const String& type, const String& name, std::optional<std::string> bytes) {
  overrides_[{type, name}] = std::move(bytes);
}

std::optional<std::string> HeadlessPlatform::LoadResource(const String& type, const String& name) {
  auto it = overrides_.find({type, name});
  // An entry without bytes is an answer too: the resource counts as removed, and the embedded one
  // is not consulted.
  if (it != overrides_.end()) return it->second;
  return res::FindEmbeddedResource(type, name);
}

std::unique_ptr<controls::ApplicationPeer> HeadlessPlatform::CreateApplicationPeer(
    controls::Application& application) {
  // Throwing before a handle is taken leaves the counter and the window names unchanged.
  if (!applicationWindowError.empty()) throw os::OsError(applicationWindowError);
  os::WindowHandle handle = nextHandle_++;
  system_.NameWindow(handle, "application");
  return std::make_unique<HeadlessApplicationPeer>(*this, application, handle);
}

controls::Platform::PeerPointer HeadlessPlatform::CreateFormPeer(controls::Form& form) {
  os::WindowHandle handle = nextHandle_++;
  // The name is read once, at creation; renaming the form later is not followed here.
  system_.NameWindow(handle, text::ToUtf8(form.Name()));
  return std::make_unique<HeadlessWindowPeer>(system_, form, handle);
}

}  // namespace headless
