// SPDX-License-Identifier: MIT
#include "tools/velmora-script/ScriptDriver.h"

#include <charconv>
#include <map>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "controls/Kinds.h"
#include "ui/Unit1.h"

namespace script {

namespace {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Bool(bool value) { return value ? "true" : "false"; }

// Splits off the first word; the rest keeps its spaces.
std::string NextWord(std::string& rest) {
  std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string::npos) {
    rest.clear();
    return {};
  }
  std::size_t end = rest.find(' ', start);
  std::string word = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
  rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
  return word;
}

int ParseCount(const std::string& word) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < 0) {
    throw ScriptError("not a count: " + word);
  }
  return value;
}

using Value = std::optional<std::string>;

template <class T>
T& Find(const std::string& name) {
  controls::Component* component = Form1->FindComponent(text::FromUtf8(name));
  if (component == nullptr) throw ScriptError("no component named " + name);
  auto* typed = controls::As<T>(component);
  if (typed == nullptr) throw ScriptError(name + " is a " + component->KindName() + ", which cannot do that");
  return *typed;
}

void ExpectEnd(const std::string& rest) {
  if (rest.find_first_not_of(' ') != std::string::npos) throw ScriptError("unexpected text: " + rest);
}

}  // namespace

ScriptDriver::ScriptDriver(headless::HeadlessPlatform& platform, std::istream& in, std::ostream& out,
                           std::ostream& err)
    : platform_(platform), in_(in), out_(out), err_(err) {}

void ScriptDriver::Run(controls::Application& application) {
  std::string line;
  while (!application.Terminated() && std::getline(in_, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      Execute(line);
    } catch (const std::exception& error) {
      err_ << "error: " << error.what() << '\n';
      exitStatus_ = 2;
      application.Terminate();
      return;
    }
    if (application.Terminated()) out_ << "closed\n";
  }
  out_.flush();
}

namespace {

// The driver's readable properties, kind by kind; a kind that is a special
// case of another reads the other's properties too, and a kind with none of
// its own (a status bar, a popup menu) reads only those of every control or
// of none.
class PropertyReader {
 public:
  PropertyReader(const std::string& property, const headless::HeadlessPlatform& platform)
      : property_(property), platform_(platform) {}

  Value Of(const controls::Form& form) const {
    if (property_ == "Caption") return text::ToUtf8(form.Caption());
    if (property_ == "Showing") return Bool(platform_.System().IsWindowShown(form.Handle()));
    return OfControl(form);
  }
  Value Of(const controls::Button& button) const {
    if (property_ == "Caption") return text::ToUtf8(button.Caption());
    return OfControl(button);
  }
  Value Of(const controls::Label& label) const {
    if (property_ == "Caption") return text::ToUtf8(label.Caption());
    return OfControl(label);
  }
  Value Of(const controls::Edit& field) const {
    if (property_ == "Text") return text::ToUtf8(field.Text());
    return OfControl(field);
  }
  Value Of(const controls::SpinEdit& spin) const {
    if (property_ == "Value") return std::to_string(spin.Value());
    if (property_ == "MinValue") return std::to_string(spin.MinValue());
    if (property_ == "MaxValue") return std::to_string(spin.MaxValue());
    return Of(static_cast<const controls::Edit&>(spin));
  }
  Value Of(const controls::ComboBox& list) const {
    if (property_ == "Text") return text::ToUtf8(list.Text());
    if (property_ == "ItemIndex") return std::to_string(list.ItemIndex());
    return OfControl(list);
  }
  Value Of(const controls::GroupBox& group) const {
    if (property_ == "Caption") return text::ToUtf8(group.Caption());
    return OfControl(group);
  }
  Value Of(const controls::PageControl& pages) const {
    if (property_ == "ActivePage" && pages.ActivePage() != nullptr) return text::ToUtf8(pages.ActivePage()->Name());
    return OfControl(pages);
  }
  Value Of(const controls::TabSheet& page) const {
    if (property_ == "Caption") return text::ToUtf8(page.Caption());
    return OfControl(page);
  }
  Value Of(const controls::Timer& timer) const {
    if (property_ == "Enabled") return Bool(timer.Enabled());
    if (property_ == "Interval") return std::to_string(timer.Interval());
    return std::nullopt;
  }
  Value Of(const controls::TrayIcon& icon) const {
    if (property_ == "Hint") return text::ToUtf8(icon.Hint());
    if (property_ == "Visible") return Bool(icon.Visible());
    if (property_ == "Icon") return text::ToUtf8(icon.IconImage().resourceName);
    return std::nullopt;
  }
  Value Of(const controls::MenuItem& item) const {
    if (property_ == "Caption") return text::ToUtf8(item.Caption());
    return std::nullopt;
  }
  Value Of(const controls::Control& control) const { return OfControl(control); }
  Value Of(const controls::Component&) const { return std::nullopt; }

 private:
  Value OfControl(const controls::Control& control) const {
    if (property_ == "Visible") return Bool(control.Visible());
    if (property_ == "Enabled") return Bool(control.Enabled());
    if (property_ == "Focused") return Bool(control.Focused());
    if (property_ == "Hint") return text::ToUtf8(control.Hint());
    return std::nullopt;
  }

  const std::string& property_;
  const headless::HeadlessPlatform& platform_;
};

// The commands by name, each given what follows its name on the line.
struct Context {
  headless::HeadlessPlatform& platform;
  std::ostream& out;
};
using Command = void (*)(const Context& context, std::string& rest);

void Type(const Context&, std::string& rest) {
  std::string name = NextWord(rest);
  Find<controls::Edit>(name).TextTyped(text::FromUtf8(rest));
}

void FocusOut(const Context&, std::string& rest) {
  auto& control = Find<controls::Control>(NextWord(rest));
  ExpectEnd(rest);
  if (control.Focused()) {
    Form1->FocusMoved(nullptr);
  } else {
    control.FocusLost();
  }
}

void Step(const Context&, std::string& rest) {
  auto& field = Find<controls::SpinEdit>(NextWord(rest));
  std::string direction = NextWord(rest);
  ExpectEnd(rest);
  if (direction == "up") {
    field.StepUp();
  } else if (direction == "down") {
    field.StepDown();
  } else {
    throw ScriptError("step needs up or down, not " + direction);
  }
}

void Choose(const Context&, std::string& rest) {
  auto& list = Find<controls::ComboBox>(NextWord(rest));
  int index = ParseCount(NextWord(rest));
  ExpectEnd(rest);
  if (static_cast<std::size_t>(index) >= list.Items().size()) {
    throw ScriptError("the list has no item " + std::to_string(index));
  }
  list.Choose(index);
}

void Click(const Context&, std::string& rest) {
  std::string name = NextWord(rest);
  ExpectEnd(rest);
  controls::Component* component = Form1->FindComponent(text::FromUtf8(name));
  if (auto* button = controls::As<controls::Button>(component)) {
    button->Click();
  } else if (auto* item = controls::As<controls::MenuItem>(component)) {
    item->Click();
  } else {
    throw ScriptError(name + " is not a button or a menu item");
  }
}

void Enter(const Context&, std::string& rest) {
  ExpectEnd(rest);
  Form1->PressEnter();
}

void DoubleClick(const Context&, std::string& rest) {
  auto& icon = Find<controls::TrayIcon>(NextWord(rest));
  ExpectEnd(rest);
  icon.DoubleClick();
}

void Tick(const Context&, std::string& rest) {
  std::string count = NextWord(rest);
  ExpectEnd(rest);
  int ticks = count.empty() ? 1 : ParseCount(count);
  // Nothing a tick does enables the timer again, so the first tick that is
  // not delivered ends the run.
  for (int i = 0; i < ticks && Form1->Timer1->Deliver(); ++i) {
  }
}

void DesktopShell(const Context& context, std::string& rest) {
  std::string state = NextWord(rest);
  ExpectEnd(rest);
  if (state != "on" && state != "off") throw ScriptError("desktop-shell needs on or off, not " + state);
  context.platform.System().desktopShellAvailable = state == "on";
}

void Get(const Context& context, std::string& rest) {
  std::string target = NextWord(rest);
  ExpectEnd(rest);
  std::size_t dot = target.find('.');
  if (dot == std::string::npos) throw ScriptError("get needs NAME.PROPERTY, not " + target);
  std::string name = target.substr(0, dot);
  std::string property = target.substr(dot + 1);
  controls::Component* component =
      name == text::ToUtf8(Form1->Name()) ? Form1 : Form1->FindComponent(text::FromUtf8(name));
  if (component == nullptr) throw ScriptError("no component named " + name);

  PropertyReader reader(property, context.platform);
  Value value;
  controls::VisitKind(*component, [&](const auto& kind) { value = reader.Of(kind); });
  if (!value) throw ScriptError(name + " has no property " + property);
  context.out << name << '.' << property << '=' << *value << '\n';
}

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"type", Type},
      {"focusout", FocusOut},
      {"step", Step},
      {"choose", Choose},
      {"click", Click},
      {"enter", Enter},
      {"dblclick", DoubleClick},
      {"tick", Tick},
      {"desktop-shell", DesktopShell},
      {"get", Get},
  };
  return commands;
}

}  // namespace

void ScriptDriver::Execute(const std::string& line) {
  std::string rest = line;
  std::string command = NextWord(rest);
  if (command.empty() || command[0] == '#') return;
  auto found = Commands().find(command);
  if (found == Commands().end()) throw ScriptError("unknown command: " + command);
  found->second(Context{platform_, out_}, rest);
}

}  // namespace script
