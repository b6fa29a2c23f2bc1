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
#include <cstddef>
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

// What is wrong with a description. The message is made here alone, so
// every fault reads the same way: "window description, line 7: ..." once the
// line is known, "window description: ..." for a fault of the whole window.
class DescriptionError : public std::runtime_error {
 public:
  explicit DescriptionError(const std::string& fault, int line = 0);
  const std::string& Fault() const { return fault_; }
  int Line() const { return line_; }
  // The same fault placed on a line; one that has its line keeps it.
  DescriptionError AtLine(int line) const { return line_ != 0 ? *this : DescriptionError(fault_, line); }

 private:
  std::string fault_;
  int line_;
};

// Parses one top-level object from UTF-8 text; throws DescriptionError with
// the line number on malformed input.
ObjectDescription ParseDescription(std::string_view utf8);

// Reading a property's value as what it must be; each throws a
// DescriptionError when the value is of another kind or out of range.
bool ReadBool(const DescriptionValue& value);
int ReadInt(const DescriptionValue& value);
String ReadString(const DescriptionValue& value);
// A name the description gives to something else (a component, a handler).
String ReadIdentifier(const DescriptionValue& value);
// A list of quoted strings: ('a', 'b').
std::vector<String> ReadList(const DescriptionValue& value);

// An enumerated property's names and what each stands for.
template <class T>
struct EnumName {
  std::u16string_view name;
  T value;
};

// Refuses a value that is none of the names: "one of a, b was expected".
[[noreturn]] void ThrowNotOneOf(const std::vector<std::u16string_view>& names);

template <class T, std::size_t N>
T ReadEnumName(const String& name, const EnumName<T> (&names)[N]) {
  for (const EnumName<T>& entry : names) {
    if (entry.name == name) return entry.value;
  }
  std::vector<std::u16string_view> known;
  for (const EnumName<T>& entry : names) known.push_back(entry.name);
  ThrowNotOneOf(known);
}

// An enumerated property: one of the table's names, written as a name, so a
// quoted 'taCenter' is refused as any other text would be.
template <class T, std::size_t N>
T ReadEnum(const DescriptionValue& value, const EnumName<T> (&names)[N]) {
  return ReadEnumName(value.kind == DescriptionValue::Kind::Identifier ? value.text : String(), names);
}

// A set of the table's names: [a, b], or [] for none.
template <class T, std::size_t N>
std::vector<T> ReadSet(const DescriptionValue& value, const EnumName<T> (&names)[N]) {
  if (value.kind != DescriptionValue::Kind::Set) throw DescriptionError("a set was expected");
  std::vector<T> members;
  for (const String& item : value.items) members.push_back(ReadEnumName(item, names));
  return members;
}

}  // namespace controls
