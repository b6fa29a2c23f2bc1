// SPDX-License-Identifier: MIT
#pragma once
// The program's strings are UTF-16 throughout; these convert at the few
// edges that speak UTF-8 (files, terminals, Linux tools).
#include <string>
#include <string_view>

namespace text {

using String = std::u16string;

std::string ToUtf8(std::u16string_view utf16);
String FromUtf8(std::string_view utf8);

}  // namespace text
