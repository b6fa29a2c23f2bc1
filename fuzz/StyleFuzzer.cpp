// SPDX-License-Identifier: MIT
// Fuzzes the style-file reader with any bytes. The reader throws nothing: it
// returns a style with a name and colours of 24 bits, which reads back the
// same when written out again, or nothing. The style manager, given the same
// bytes as the program's style, applies exactly that style or shows its one
// error box.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/Application.h"
#include "controls/Style.h"
#include "controls/StyleManager.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "style fuzzer: %s\n", what);
  std::abort();
}

std::string WrittenOut(const controls::Style& style) {
  std::string file = "Name = " + text::ToUtf8(style.name) + "\n";
  char colour[16];
  for (const auto& [part, value] : style.colours) {
    std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(value.value));
    file += part + " = " + colour + "\n";
  }
  return file;
}

bool SameStyle(const controls::Style& a, const controls::Style& b) { return a.name == b.name && a.colours == b.colours; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::optional<controls::Style> style = controls::ParseStyle(bytes);
  if (style) {
    if (style->name.empty()) Fail("a style without a name");
    for (const auto& entry : style->colours) {
      if (entry.second.value > 0xFFFFFF) Fail("a colour wider than 24 bits");
    }
    std::optional<controls::Style> again = controls::ParseStyle(WrittenOut(*style));
    if (!again || !SameStyle(*style, *again)) Fail("a style that does not read back the same");
  }

  headless::HeadlessPlatform platform;
  platform.OverrideResource(controls::kStyleResourceType, u"AMETHYSTKAMRI", bytes);
  controls::Application application(platform);
  bool applied = controls::TrySetStyle(application, u"Amethyst Kamri");
  bool expected = style && style->name == u"Amethyst Kamri";
  if (applied != expected) Fail("the style manager's answer differs from the reader's");
  if (applied != platform.appliedStyle.has_value()) Fail("the answer differs from what was applied");
  if (applied && !SameStyle(*platform.appliedStyle, *style)) Fail("another style was applied");
  std::size_t boxes = platform.System().CallsTo("MessageBoxW").size();
  if (boxes != (applied ? 0u : 1u)) Fail("not exactly one error box for a style that was not applied");
  if (platform.System().Calls().size() != boxes) Fail("an operating-system call besides the error box");
  return 0;
}
