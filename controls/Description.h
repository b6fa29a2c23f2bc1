// SPDX-License-Identifier: MIT
#pragma once
// The window description: a tree of objects, each with a name, a kind,
// properties and children, read from a small text format:
//
//   object Form1: Form
//     Caption = 'text'          strings in single quotes, '' for a quote
//     Left = 60                 integers
//     Visible = false           identifiers (true, false, enumerations)
//     Font.Style = [fsBold]     sets
//     Items = ('a', 'b')        lists of strings
//     object Button1: Button
//       ...
//     end
//   end
//
// Lines starting with '#' are comments.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/Utf.h"

namespace controls {

using text::String;

struct DescriptionValue {
  enum class Kind { Integer, Quoted, Identifier, Set, List };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  String text;                       // Quoted and Identifier
  std::vector<String> items;         // Set and List
};

struct DescriptionProperty {
  std::string key;
  DescriptionValue value;
  int line = 0;
};

struct ObjectDescription {
  String name;
  std::string kind;
  std::vector<DescriptionProperty> properties;
  std::vector<ObjectDescription> children;
  int line = 0;
};

class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses one top-level object from UTF-8 text; throws DescriptionError with
// the line number on malformed input.
ObjectDescription ParseDescription(std::string_view utf8);

}  // namespace controls
