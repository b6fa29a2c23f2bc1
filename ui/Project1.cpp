#include "ui/Project1.h"

#include "controls/StyleManager.h"
#include "ui/Unit1.h"

namespace ui {

void StartProgram(controls::Application& application) {
  ::Application = &application;
  application.Initialize();
  application.SetMainFormOnTaskBar(true);
  application.SetTitle(u"Velmora");
  controls::TrySetStyle(application, u"Amethyst Kamri");
  application.CreateForm(Form1);
}

void EndProgram(controls::Application& application) {
  application.DestroyForms();
  Form1 = nullptr;
  ProgramName.clear();
  ProgramId.clear();
  ::Application = nullptr;
}

int Project1(controls::Platform& platform) {
  controls::Application application(platform);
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
