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
#include "core/Countdown.h"
#include "platform/headless/HeadlessPlatform.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"

namespace {

// Reads what a native peer reads of a control when it is made.
void ReadState(const controls::Component& component) {
  volatile std::size_t sink = component.Name().size() + component.KindName().size();
  if (const auto* control = dynamic_cast<const controls::Control*>(&component)) {
    controls::Font font = control->EffectiveFont();
    sink = sink + font.name.size() + static_cast<std::size_t>(control->BoundsRect().width) + control->Hint().size();
  }
  if (const auto* list = dynamic_cast<const controls::ComboBox*>(&component)) sink = sink + list->Text().size();
  if (const auto* spin = dynamic_cast<const controls::SpinEdit*>(&component)) {
    sink = sink + static_cast<std::size_t>(spin->Value());
  }
  if (const auto* pages = dynamic_cast<const controls::PageControl*>(&component)) {
    for (const controls::TabSheet* page : pages->Pages()) sink = sink + page->Caption().size();
    if (pages->ActivePage() != nullptr) sink = sink + pages->ActivePage()->Caption().size();
  }
  if (const auto* icon = dynamic_cast<const controls::TrayIcon*>(&component)) {
    if (icon->Menu() != nullptr) sink = sink + icon->Menu()->Items().size();
  }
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
