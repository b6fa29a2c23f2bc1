// SPDX-License-Identifier: MIT
// Fuzzes the window-description reader with any bytes: it either returns the
// tree or throws its own DescriptionError. Then the program starts with the
// same bytes as its window resource, on the headless platform: the main window
// is either built or refused with a DescriptionError, and a window that was
// built answers every question its platform peers ask of its controls.
#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/Application.h"
#include "controls/Description.h"
#include "controls/Kinds.h"
#include "core/Countdown.h"
#include "platform/headless/HeadlessPlatform.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"

namespace {

// What a native peer reads of a component when it is made, kind by kind; a
// kind reads what the kinds it is a special case of read too.
std::size_t Read(const controls::Component& component) { return component.Name().size() + component.KindName().size(); }
std::size_t Read(const controls::Control& control) {
  controls::Font font = control.EffectiveFont();
  return Read(static_cast<const controls::Component&>(control)) + font.name.size() +
         static_cast<std::size_t>(control.BoundsRect().width) + control.Hint().size();
}
std::size_t Read(const controls::ComboBox& list) {
  return Read(static_cast<const controls::Control&>(list)) + list.Text().size();
}
std::size_t Read(const controls::SpinEdit& spin) {
  return Read(static_cast<const controls::Control&>(spin)) + static_cast<std::size_t>(spin.Value());
}
std::size_t Read(const controls::PageControl& pages) {
  std::size_t sum = Read(static_cast<const controls::Control&>(pages));
  for (const controls::TabSheet* page : pages.Pages()) sum += page->Caption().size();
  if (pages.ActivePage() != nullptr) sum += pages.ActivePage()->Caption().size();
  return sum;
}
std::size_t Read(const controls::TrayIcon& icon) {
  std::size_t sum = Read(static_cast<const controls::Component&>(icon));
  if (icon.Menu() != nullptr) sum += icon.Menu()->Items().size();
  return sum;
}

void ReadState(controls::Component& component) {
  volatile std::size_t sink = 0;
  controls::VisitKind(component, [&sink](const auto& kind) { sink = Read(kind); });
  (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    controls::ParseDescription(bytes);
  } catch (const controls::DescriptionError&) {
  }

  core::CountHours = core::CountMinutes = core::CountSeconds = 0;
  headless::HeadlessPlatform platform;
  platform.OverrideResource(u"RCDATA", u"TFORM1", bytes);
  controls::Application application(platform);
  try {
    ui::StartProgram(application);
    for (const auto& component : Form1->Components()) ReadState(*component);
  } catch (const controls::DescriptionError&) {
  }
  ui::EndProgram(application);
  return 0;
}
