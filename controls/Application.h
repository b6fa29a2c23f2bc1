// SPDX-License-Identifier: MIT
#pragma once
// The application object: the program's own hidden top-level window, its
// title, its forms and its message loop, and the default handler that shows
// an exception in an error box and lets the program go on.
#include <exception>
#include <memory>
#include <vector>

#include "controls/Form.h"
#include "controls/Platform.h"
#include "os/System.h"

namespace controls {

class Application {
 public:
  explicit Application(Platform& platform);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Platform& GetPlatform() const { return platform_; }
  ApplicationPeer& Peer() const { return *peer_; }

  void Initialize() { peer_->Initialize(); }
  bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
  void SetMainFormOnTaskBar(bool value);
  const String& Title() const { return title_; }
  void SetTitle(const String& title);
  // The application object's own top-level window, not the main form's.
  os::WindowHandle Handle() const { return peer_->Handle(); }

  // Creates a form from its description resource (named after its class in
  // capitals); the reference is set before the form's OnCreate runs. The
  // first form created is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>(*this);
    reference = form.get();
    if (mainForm_ == nullptr) mainForm_ = form.get();
    forms_.push_back(std::move(form));
    reference->Create(DescriptionOf(*reference));
  }
  Form* MainForm() const { return mainForm_; }

  // Shows the main form and runs the message loop until it closes.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  void FormClosed(Form& form);

  // Runs an event's handler as the message loop does: an error that reaches
  // it goes to HandleException. Events raised from inside a handler belong
  // to the outermost one, so an error is shown once.
  void Dispatch(const NotifyEvent& event);
  // The default exception handler: an error box, then the program goes on.
  void HandleException(const std::exception& error);
  // The text an error box shows for an error: the system's own for a
  // platform call's.
  static String MessageOf(const std::exception& error);
  void ShowErrorBox(const String& message);

  // Destroys every form (and with them their native windows and tray icons).
  void DestroyForms();

 private:
  std::string DescriptionOf(const Form& form) const;

  Platform& platform_;
  os::ScopedSystem system_;
  std::unique_ptr<ApplicationPeer> peer_;
  std::vector<std::unique_ptr<Form>> forms_;
  Form* mainForm_ = nullptr;
  String title_;
  bool mainFormOnTaskBar_ = false;
  bool terminated_ = false;
  bool dispatching_ = false;
};

// The one application object of the running program: set by the main block
// while the program runs, null before and after.
extern Application* TheApplication;

}  // namespace controls
