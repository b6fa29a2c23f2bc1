// SPDX-License-Identifier: MIT
#include "controls/Application.h"

#include <cctype>

namespace controls {

Application* TheApplication = nullptr;

// The peer receives this object before the forms, title and flags are initialised, so its
// constructor must not read them.
Application::Application(Platform& platform)
    : platform_(platform), system_(platform.Os()), peer_(platform.CreateApplicationPeer(*this)) {}

Application::~Application() { DestroyForms(); }

void Application::SetMainFormOnTaskBar(bool value) {
  mainFormOnTaskBar_ = value;
  peer_->MainFormOnTaskBarChanged();
}

void Application::SetTitle(const String& title) {
  title_ = title;
  peer_->TitleChanged();
}

std::string Application::DescriptionOf(const Form& form) const {
  std::string className = form.ClassName();
  String resource;
  for (char c : className) resource.push_back(static_cast<char16_t>(std::toupper(static_cast<unsigned char>(c))));
  std::optional<std::string> description = platform_.LoadResource(u"RCDATA", resource);
  if (!description) throw std::runtime_error("the window description " + className + " is missing");
  return *description;
}

void Application::Run() {
  if (mainForm_ == nullptr || terminated_) return;
  mainForm_->Show();
  peer_->Run();
}

// The flag is set before the peer is told, so a repeated or nested call returns at once.
void Application::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  peer_->Terminate();
}

void Application::FormClosed(Form& form) {
  if (&form == mainForm_) Terminate();
}

void Application::Dispatch(const NotifyEvent& event) {
  if (dispatching_) {
    event();
    return;
  }
  // Down again however the handler ends, and before the error box shows:
  // the box runs a message loop of its own, whose events are outermost too.
  struct Outermost {
    bool& dispatching;
    explicit Outermost(bool& flag) : dispatching(flag) { dispatching = true; }
    ~Outermost() { dispatching = false; }
    Outermost(const Outermost&) = delete;
    Outermost& operator=(const Outermost&) = delete;
  };
  try {
    Outermost outermost(dispatching_);
    event();
  } catch (const std::exception& error) {
    HandleException(error);
  } catch (...) {
    // Nothing the program throws is of another type; a foreign one is
    // still shown rather than ending the program.
    ShowErrorBox(u"An unknown error occurred.");
  }
}

String Application::MessageOf(const std::exception& error) {
  if (const auto* osError = dynamic_cast<const os::OsError*>(&error)) return osError->Message();
  return text::FromUtf8(error.what());
}

void Application::HandleException(const std::exception& error) {
  ShowErrorBox(MessageOf(error));
}

void Application::ShowErrorBox(const String& message) { os::System().ShowErrorBox(Handle(), title_, message); }

// Forms go in reverse order of creation, while the peer still exists.
void Application::DestroyForms() {
  mainForm_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

}  // namespace controls
