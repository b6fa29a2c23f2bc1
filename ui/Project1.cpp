#include "ui/Project1.h"

#include "controls/Application.h"
#include "controls/StyleManager.h"
#include "ui/Unit1.h"

namespace ui {

int Project1(controls::Platform& platform) {
  controls::Application application(platform);
  ::Application = &application;

  application.Initialize();
  application.SetMainFormOnTaskBar(true);
  application.SetTitle(u"Velmora");
  controls::TrySetStyle(application, u"Amethyst Kamri");
  application.CreateForm(Form1);
  application.Run();

  application.DestroyForms();
  Form1 = nullptr;
  ProgramName.clear();
  ProgramId.clear();
  ::Application = nullptr;
  return 0;
}

}  // namespace ui
