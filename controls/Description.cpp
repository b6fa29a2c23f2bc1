// SPDX-License-Identifier: MIT
#include "controls/Description.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace controls {

namespace {

class Parser {
 public:
  explicit Parser(std::string_view input) : input_(input) {}

  ObjectDescription ParseRoot() {
    SkipBlankLines();
    ObjectDescription root = ParseObject();
    SkipBlankLines();
    if (!AtEnd()) Fail("text after the last 'end'");
    return root;
  }

 private:
  std::string_view input_;
  std::size_t pos_ = 0;
  int line_ = 1;

  [[noreturn]] void Fail(const std::string& what) const { throw DescriptionError(what, line_); }

  bool AtEnd() const { return pos_ >= input_.size(); }
  char Peek() const { return AtEnd() ? '\0' : input_[pos_]; }

  void SkipSpaces() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r')) ++pos_;
  }

  void SkipBlankLines() {
    for (;;) {
      SkipSpaces();
      if (Peek() == '#') {
        while (!AtEnd() && Peek() != '\n') ++pos_;
      }
      if (Peek() != '\n') return;
      ++pos_;
      ++line_;
    }
  }

  void EndOfLine() {
    SkipSpaces();
    if (Peek() == '#') {
      while (!AtEnd() && Peek() != '\n') ++pos_;
    }
    if (AtEnd()) return;
    if (Peek() != '\n') Fail("unexpected text at the end of the line");
    ++pos_;
    ++line_;
  }

  static bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
  }

  std::string Word() {
    SkipSpaces();
    std::size_t start = pos_;
    while (!AtEnd() && IsWordChar(Peek())) ++pos_;
    if (start == pos_) Fail("a name was expected");
    return std::string(input_.substr(start, pos_ - start));
  }

  void Expect(char c) {
    SkipSpaces();
    if (Peek() != c) Fail(std::string("'") + c + "' was expected");
    ++pos_;
  }

  ObjectDescription ParseObject() {
    ObjectDescription object;
    object.line = line_;
    if (Word() != "object") Fail("'object' was expected");
    object.name = text::FromUtf8(Word());
    Expect(':');
    object.kind = Word();
    EndOfLine();
    for (;;) {
      SkipBlankLines();
      if (AtEnd()) Fail("'end' is missing for " + text::ToUtf8(object.name));
      std::size_t mark = pos_;
      std::string word = Word();
      if (word == "end") {
        EndOfLine();
        return object;
      }
      if (word == "object") {
        pos_ = mark;
        object.children.push_back(ParseObject());
        continue;
      }
      DescriptionProperty property;
      property.line = line_;
      property.key = word;
      Expect('=');
      property.value = ParseValue();
      EndOfLine();
      object.properties.push_back(std::move(property));
    }
  }

  String QuotedString() {
    Expect('\'');
    std::string bytes;
    for (;;) {
      if (AtEnd() || Peek() == '\n') Fail("unterminated string");
      char c = input_[pos_++];
      if (c == '\'') {
        if (Peek() == '\'') {
          bytes.push_back('\'');
          ++pos_;
          continue;
        }
        return text::FromUtf8(bytes);
      }
      bytes.push_back(c);
    }
  }

  DescriptionValue ParseValue() {
    SkipSpaces();
    DescriptionValue value;
    char c = Peek();
    if (c == '\'') {
      value.kind = DescriptionValue::Kind::Quoted;
      value.text = QuotedString();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c)) != 0) {
      value.kind = DescriptionValue::Kind::Integer;
      std::size_t start = pos_;
      if (c == '-') ++pos_;
      while (std::isdigit(static_cast<unsigned char>(Peek())) != 0) ++pos_;
      std::string_view digits = input_.substr(start, pos_ - start);
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value.integer);
      if (error != std::errc() || end != digits.data() + digits.size()) Fail("bad integer");
    } else if (c == '[' || c == '(') {
      bool isSet = c == '[';
      value.kind = isSet ? DescriptionValue::Kind::Set : DescriptionValue::Kind::List;
      ++pos_;
      SkipSpaces();
      char close = isSet ? ']' : ')';
      while (Peek() != close) {
        value.items.push_back(isSet ? text::FromUtf8(Word()) : QuotedString());
        SkipSpaces();
        if (Peek() == ',') {
          ++pos_;
          SkipSpaces();
        } else if (Peek() != close) {
          Fail(std::string("',' or '") + close + "' was expected");
        }
      }
      ++pos_;
    } else {
      value.kind = DescriptionValue::Kind::Identifier;
      value.text = text::FromUtf8(Word());
    }
    return value;
  }
};

}  // namespace

namespace {
std::string Located(const std::string& fault, int line) {
  if (line == 0) return "window description: " + fault;
  return "window description, line " + std::to_string(line) + ": " + fault;
}

[[noreturn]] void Expected(const std::string& what) { throw DescriptionError(what + " was expected"); }
}  // namespace

DescriptionError::DescriptionError(const std::string& fault, int line)
    : std::runtime_error(Located(fault, line)), fault_(fault), line_(line) {}

ObjectDescription ParseDescription(std::string_view utf8) { return Parser(utf8).ParseRoot(); }

bool ReadBool(const DescriptionValue& value) {
  if (value.kind == DescriptionValue::Kind::Identifier) {
    if (value.text == u"true") return true;
    if (value.text == u"false") return false;
  }
  Expected("true or false");
}

int ReadInt(const DescriptionValue& value) {
  if (value.kind != DescriptionValue::Kind::Integer || value.integer < std::numeric_limits<int>::min() ||
      value.integer > std::numeric_limits<int>::max()) {
    Expected("a 32-bit integer");
  }
  return static_cast<int>(value.integer);
}

String ReadString(const DescriptionValue& value) {
  if (value.kind != DescriptionValue::Kind::Quoted) Expected("a quoted string");
  return value.text;
}

String ReadIdentifier(const DescriptionValue& value) {
  if (value.kind != DescriptionValue::Kind::Identifier) Expected("a name");
  return value.text;
}

std::vector<String> ReadList(const DescriptionValue& value) {
  if (value.kind != DescriptionValue::Kind::List) Expected("a list");
  return value.items;
}

void ThrowNotOneOf(const std::vector<std::u16string_view>& names) {
  std::string list;
  for (std::u16string_view name : names) {
    if (!list.empty()) list += ", ";
    list += text::ToUtf8(String(name));
  }
  Expected(names.size() == 1 ? list : "one of " + list);
}

}  // namespace controls
