// SPDX-License-Identifier: MIT
#include "ui/Project1.h"

#include <optional>

#include "controls/StyleManager.h"
#include "ui/Unit1.h"

namespace ui {

namespace {
constexpr char16_t kTitle[] = u"Velmora";
}  // namespace

void StartProgram(controls::Application& application) {
  controls::TheApplication = &application;
  application.Initialize();
  application.SetMainFormOnTaskBar(true);
  application.SetTitle(kTitle);
  controls::TrySetStyle(application, u"Amethyst Kamri");
  application.CreateForm(Form1);
}

void EndProgram(controls::Application& application) {
  application.DestroyForms();
  Form1 = nullptr;
  ProgramName.clear();
  ProgramId.clear();
  controls::TheApplication = nullptr;
}

int Project1(controls::Platform& platform) {
  std::optional<controls::Application> made;
  try {
    made.emplace(platform);
  } catch (const std::exception& error) {
    // The application object's own window could not be made (no desktop to
    // make it on): said in an error box of no window, and the program ends.
    platform.Os().ShowErrorBox(os::kNoWindow, kTitle, controls::Application::MessageOf(error));
    return 1;
  }
  controls::Application& application = *made;
  try {
    StartProgram(application);
  } catch (const std::exception& error) {
    // Only a broken program file gets here (its window description or
    // style): there is no window to run, so the error is shown and the
    // program ends.
    application.HandleException(error);
    EndProgram(application);
    return 1;
  }
  application.Run();
  EndProgram(application);
  return 0;
}

}  // namespace ui
