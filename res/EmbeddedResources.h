// SPDX-License-Identifier: MIT
#pragma once
// The program's resources compiled into the program file, for platforms
// that have no resource section of their own.
#include <optional>
#include <string>
#include <string_view>

namespace res {

struct EmbeddedResource {
  std::u16string_view type;
  std::u16string_view name;
  std::string_view bytes;
};

// The resource of that type and name, or none.
std::optional<std::string> FindEmbeddedResource(std::u16string_view type, std::u16string_view name);

}  // namespace res
