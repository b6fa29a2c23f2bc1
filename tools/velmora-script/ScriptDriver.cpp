#include "tools/velmora-script/ScriptDriver.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <stdexcept>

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

template <class T>
T& Find(const std::string& name) {
  controls::Component* component = Form1->FindComponent(text::FromUtf8(name));
  if (component == nullptr) throw ScriptError("no component named " + name);
  auto* typed = dynamic_cast<T*>(component);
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

void ScriptDriver::Execute(const std::string& line) {
  std::string rest = line;
  std::string command = NextWord(rest);
  if (command.empty() || command[0] == '#') return;

  if (command == "type") {
    std::string name = NextWord(rest);
    Find<controls::Edit>(name).TextTyped(text::FromUtf8(rest));
  } else if (command == "focusout") {
    auto& control = Find<controls::Control>(NextWord(rest));
    ExpectEnd(rest);
    if (control.Focused()) {
      Form1->FocusMoved(nullptr);
    } else {
      control.FocusLost();
    }
  } else if (command == "step") {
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
  } else if (command == "choose") {
    auto& list = Find<controls::ComboBox>(NextWord(rest));
    int index = ParseCount(NextWord(rest));
    ExpectEnd(rest);
    if (static_cast<std::size_t>(index) >= list.Items().size()) {
      throw ScriptError("the list has no item " + std::to_string(index));
    }
    list.Choose(index);
  } else if (command == "click") {
    std::string name = NextWord(rest);
    ExpectEnd(rest);
    controls::Component* component = Form1->FindComponent(text::FromUtf8(name));
    if (auto* button = dynamic_cast<controls::Button*>(component)) {
      button->Click();
    } else if (auto* item = dynamic_cast<controls::MenuItem*>(component)) {
      item->Click();
    } else {
      throw ScriptError(name + " is not a button or a menu item");
    }
  } else if (command == "enter") {
    ExpectEnd(rest);
    Form1->PressEnter();
  } else if (command == "dblclick") {
    auto& icon = Find<controls::TrayIcon>(NextWord(rest));
    ExpectEnd(rest);
    icon.DoubleClick();
  } else if (command == "tick") {
    std::string count = NextWord(rest);
    ExpectEnd(rest);
    int ticks = count.empty() ? 1 : ParseCount(count);
    // Nothing a tick does enables the timer again, so the first tick that
    // is not delivered ends the run.
    for (int i = 0; i < ticks && Form1->Timer1->Deliver(); ++i) {
    }
  } else if (command == "get") {
    std::string target = NextWord(rest);
    ExpectEnd(rest);
    Get(target);
  } else {
    throw ScriptError("unknown command: " + command);
  }
}

void ScriptDriver::Get(const std::string& target) {
  std::size_t dot = target.find('.');
  if (dot == std::string::npos) throw ScriptError("get needs NAME.PROPERTY, not " + target);
  std::string name = target.substr(0, dot);
  std::string property = target.substr(dot + 1);
  controls::Component* component =
      name == text::ToUtf8(Form1->Name()) ? Form1 : Form1->FindComponent(text::FromUtf8(name));
  if (component == nullptr) throw ScriptError("no component named " + name);

  std::optional<std::string> value;
  auto* control = dynamic_cast<controls::Control*>(component);
  if (auto* form = dynamic_cast<controls::Form*>(component)) {
    if (property == "Caption") value = text::ToUtf8(form->Caption());
    if (property == "Showing") value = Bool(platform_.System().IsWindowShown(form->Handle()));
  } else if (auto* button = dynamic_cast<controls::Button*>(component)) {
    if (property == "Caption") value = text::ToUtf8(button->Caption());
  } else if (auto* label = dynamic_cast<controls::Label*>(component)) {
    if (property == "Caption") value = text::ToUtf8(label->Caption());
  } else if (auto* page = dynamic_cast<controls::TabSheet*>(component)) {
    if (property == "Caption") value = text::ToUtf8(page->Caption());
  } else if (auto* group = dynamic_cast<controls::GroupBox*>(component)) {
    if (property == "Caption") value = text::ToUtf8(group->Caption());
  } else if (auto* pages = dynamic_cast<controls::PageControl*>(component)) {
    if (property == "ActivePage" && pages->ActivePage() != nullptr) value = text::ToUtf8(pages->ActivePage()->Name());
  } else if (auto* list = dynamic_cast<controls::ComboBox*>(component)) {
    if (property == "Text") value = text::ToUtf8(list->Text());
    if (property == "ItemIndex") value = std::to_string(list->ItemIndex());
  } else if (auto* item = dynamic_cast<controls::MenuItem*>(component)) {
    if (property == "Caption") value = text::ToUtf8(item->Caption());
  } else if (auto* icon = dynamic_cast<controls::TrayIcon*>(component)) {
    if (property == "Hint") value = text::ToUtf8(icon->Hint());
    if (property == "Visible") value = Bool(icon->Visible());
    if (property == "Icon") value = text::ToUtf8(icon->IconImage().resourceName);
  } else if (auto* timer = dynamic_cast<controls::Timer*>(component)) {
    if (property == "Enabled") value = Bool(timer->Enabled());
    if (property == "Interval") value = std::to_string(timer->Interval());
  }
  if (auto* field = dynamic_cast<controls::Edit*>(component)) {
    if (property == "Text") value = text::ToUtf8(field->Text());
  }
  if (auto* spin = dynamic_cast<controls::SpinEdit*>(component)) {
    if (property == "Value") value = std::to_string(spin->Value());
    if (property == "MinValue") value = std::to_string(spin->MinValue());
    if (property == "MaxValue") value = std::to_string(spin->MaxValue());
  }
  if (!value && control != nullptr) {
    if (property == "Visible") value = Bool(control->Visible());
    if (property == "Enabled") value = Bool(control->Enabled());
    if (property == "Focused") value = Bool(control->Focused());
    if (property == "Hint") value = text::ToUtf8(control->Hint());
  }
  if (!value) throw ScriptError(name + " has no property " + property);
  out_ << name << '.' << property << '=' << *value << '\n';
}

}  // namespace script
