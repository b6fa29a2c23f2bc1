// SPDX-License-Identifier: MIT
#include "fuzz/WindowModel.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/headless/HeadlessOs.h"

namespace fuzz {

namespace {

struct SpinRange {
  std::int32_t min;
  std::int32_t max;
};
// Hours, minutes and seconds, in the order of the fields. Both ends are included, so 60 is a valid
// minute and second.
constexpr SpinRange kRanges[kSpinEditCount] = {{0, 9999}, {0, 60}, {0, 60}};

const String kItems[kListItemCount] = {u"关闭计算机", u"注销计算机", u"重启计算机"};
// Indexed by the chosen list item and already quoted, because the lines are compared with the
// recorder's output.
const char* const kShutdownParameters[kListItemCount] = {"\"-s -t 0\"", "\"-l\"", "\"-r -t 0\""};

// Focus targets 1 to 3 are the spin edits, 5 to 8 the push buttons in the
// order of the click events' buttons.
constexpr int kFirstSpinEditTarget = 1;
constexpr int kFirstButtonTarget = 5;

// The whole text as a signed 32-bit decimal number (an optional sign and at
// least one digit), else nothing.
std::optional<std::int32_t> DecimalValue(const String& text) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == u'-' || text[0] == u'+')) {
    negative = text[0] == u'-';
    i = 1;
  }
  // Catches the empty text as well as a lone sign.
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + (text[i] - u'0');
    // Stopping here keeps a long run of digits from overflowing the 64-bit value. Exactly
    // 2147483648 is let through because it is valid with a minus sign; the range check below
    // rejects it without one.
    if (value > std::int64_t{1} << 31) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

String Decimal(std::int64_t value) {
  std::string digits = std::to_string(value);
  return String(digits.begin(), digits.end());
}

// The sign does not count towards the two digits: 5 gives 05, -5 gives -05 and 123 stays 123.
String PaddedNumber(std::int64_t value) {
  String digits = Decimal(value < 0 ? -value : value);
  if (digits.size() < 2) digits.insert(digits.begin(), u'0');
  return value < 0 ? u"-" + digits : digits;
}

std::string PowerActionCall(int item) {
  return std::string("os ShellExecuteExW owner=application verb=\"open\" file=\"shutdown.exe\" parameters=") +
         kShutdownParameters[item] + " directory=null show=1";
}

}  // namespace

WindowModel::WindowModel(const String& siteBaseUrl, const String& versionText)
    : siteBaseUrl_(siteBaseUrl), fields_{u"0", u"0", u"60", versionText} {}

const char16_t* WindowModel::ButtonCaption() const {
  switch (run_) {
    case Run::Idle: return u"开始";
    case Run::Counting: return u"停止";
    case Run::Finished: return u"结束";
  }
  return u"";
}

// Text that is no number reads as the field's minimum, but a number is not clamped here: 70 typed
// as minutes reads as 70.
std::int32_t WindowModel::Value(int spinEdit) const {
  return DecimalValue(fields_[spinEdit]).value_or(kRanges[spinEdit].min);
}

// Takes 64 bits so that a step beyond the largest 32-bit number is clamped and does not overflow.
void WindowModel::SetValue(int spinEdit, std::int64_t value) {
  fields_[spinEdit] = Decimal(std::clamp<std::int64_t>(value, kRanges[spinEdit].min, kRanges[spinEdit].max));
}

// Leaving a spin edit rewrites its text as a clamped number, so 70 minutes become 60 and letters
// become 0. Moving to the field that already has the focus changes nothing.
void WindowModel::MoveFocus(int target) {
  int previous = focus_;
  if (previous == target) return;
  focus_ = target;
  int spinEdit = previous - kFirstSpinEditTarget;
  // Targets outside 1 to 3 give an index below 0 or above 2, so leaving them rewrites no field.
  if (spinEdit >= 0 && spinEdit < kSpinEditCount) SetValue(spinEdit, Value(spinEdit));
}

// The counters are loaded from the fields on stopping as well as on starting. The focus does not
// move, so a number still being typed counts unclamped, even a negative one. From Finished this
// leads to Idle, and counting again takes a second press.
void WindowModel::StartOrStop() {
  hours_ = Value(0);
  minutes_ = Value(1);
  seconds_ = Value(2);
  if (run_ == Run::Idle) {
    run_ = Run::Counting;
    displayVisible_ = true;
  } else {
    run_ = Run::Idle;
    displayVisible_ = false;
  }
}

bool WindowModel::Call(std::vector<std::string>& calls, int failingCall, std::string line) const {
  // The call's recorded name is the line's second word: the shell's two
  // calls fail together, each with its own name.
  const std::string name = line.substr(3, line.find(' ', 3) - 3);
  calls.push_back(std::move(line));
  if (!failing_[failingCall]) return true;
  calls.push_back("os MessageBoxW owner=application title=\"Velmora\" text=\"" + name + " failed\"");
  return false;
}

std::vector<std::string> WindowModel::Tick() {
  if (hours_ > 0 || minutes_ > 0 || seconds_ > 0) {
    seconds_ -= 1;
    // Seconds refill to 60 as soon as they reach 0 while minutes or hours remain: 0:1:1 becomes
    // 0:0:60.
    if (seconds_ <= 0 && (minutes_ > 0 || hours_ > 0)) {
      minutes_ -= 1;
      seconds_ = 60;
    }
    // An hour is borrowed only after the minutes drop below 0: 1:0:1 first becomes 1:-1:60 and
    // then 0:60:60.
    if (minutes_ < 0 && hours_ > 0) {
      hours_ -= 1;
      minutes_ = 60;
    }
    display_ = FormatCounters(hours_, minutes_, seconds_);
    return {};
  }
  // Reached on the tick after the counters ran out: 0:0:1 shows 00:00:00 on one tick and acts on
  // the next. The state changes before the call, so a failing ShellExecuteW still leaves the model
  // Finished.
  run_ = Run::Finished;
  display_ = u"00:00:00";
  std::vector<std::string> calls;
  Call(calls, kShellExecuteCall, PowerActionCall(item_));
  return calls;
}

void WindowModel::Close() {
  closed_ = true;
  windowShown_ = false;
}

std::vector<std::string> WindowModel::WebPage() const {
  // Uses the version field's text as it stands at this moment, including anything typed into it.
  String address = siteBaseUrl_ + u"/?qq=VelmoraKit" + fields_[3];
  std::vector<std::string> calls;
  if (!Call(calls, kOpenAsDesktopUserCall, "os OpenAsDesktopUser address=" + headless::Quoted(address))) return calls;
  // The program's own shell is the fallback, used only when the desktop's shell is away. An
  // exception from the first route ends the handler without trying it.
  if (desktopShell_) return calls;
  Call(calls, kShellExecuteCall,
       "os ShellExecuteW owner=Form1 verb=null file=" + headless::Quoted(address) +
           " parameters=null directory=null show=1");
  return calls;
}

// One switch makes both ShowWindow calls fail, so a failure stops at the first, before the style
// changes, and the window stays as it was. Index -20 is the extended style and 128 the tool window
// bit.
std::vector<std::string> WindowModel::HideWindow() {
  std::vector<std::string> calls;
  if (!Call(calls, kShowWindowCall, "os ShowWindow window=application command=0")) return calls;
  calls.push_back("os GetWindowLongW window=application index=-20");
  calls.push_back("os SetWindowLongW window=application index=-20 value=128");
  if (Call(calls, kShowWindowCall, "os ShowWindow window=Form1 command=0")) windowShown_ = false;
  return calls;
}

// Hides the window before showing it, even when it is already visible, so both calls are expected
// each time.
std::vector<std::string> WindowModel::ShowWindow() {
  std::vector<std::string> calls;
  if (!Call(calls, kShowWindowCall, "os ShowWindow window=Form1 command=0")) return calls;
  windowShown_ = false;
  if (Call(calls, kShowWindowCall, "os ShowWindow window=Form1 command=5")) windowShown_ = true;
  return calls;
}

std::vector<std::string> WindowModel::Apply(const Event& event) {
  switch (event.kind) {
    case EventKind::TypeUtf8:
    case EventKind::TypeUtf16:
      if (event.target < kSpinEditCount) MoveFocus(event.target + kFirstSpinEditTarget);
      fields_[event.target] = event.text;
      return {};
    case EventKind::MoveFocus: MoveFocus(event.target); return {};
    case EventKind::Step:
      SetValue(event.target, static_cast<std::int64_t>(Value(event.target)) + (event.up ? 1 : -1));
      return {};
    case EventKind::Choose: item_ = event.target; return {};
    case EventKind::PressEnter: {
      // A focused push button presses itself; anywhere else Enter goes to
      // the default button, Button1, which the events never hide.
      int button = focus_ - kFirstButtonTarget;
      Event click{};
      click.kind = EventKind::ClickButton;
      click.target = button >= 0 && button < kButtonCount ? button : 0;
      return Apply(click);
    }
    case EventKind::Tick:
    case EventKind::Ticks: return Tick();
    case EventKind::ClickButton:
      switch (event.target) {
        case 0: StartOrStop(); return {};
        case 1: Close(); return {};
        case 2: return WebPage();
        default: return HideWindow();
      }
    case EventKind::ClickMenuItem:
      switch (event.target) {
        case 0: return ShowWindow();
        case 1: return HideWindow();
        case 2: Close(); return {};
        default: return WebPage();
      }
    case EventKind::TrayDoubleClick: return ShowWindow();
    case EventKind::ToggleDesktopShell: desktopShell_ = !desktopShell_; return {};
    case EventKind::ToggleFailingCall: failing_[event.target] = !failing_[event.target]; return {};
  }
  return {};
}

String FormatCounters(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
  return PaddedNumber(hours) + u":" + PaddedNumber(minutes) + u":" + PaddedNumber(seconds);
}

bool IsZeroOrFormattedCounters(const String& display) {
  if (display == u"00:00:00") return true;
  std::int64_t parts[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    // The last part runs to the end of the text, so a third colon lands inside it and makes it no
    // number.
    std::size_t end = i < 2 ? display.find(u':', start) : display.size();
    if (end == String::npos) return false;
    std::optional<std::int32_t> value = DecimalValue(display.substr(start, end - start));
    // A parsed value means the part is not empty, so reading its first character stays within the
    // text.
    if (!value || display[start] == u'+') return false;
    parts[i] = *value;
    start = end + 1;
  }
  // Formatting the numbers again enforces the padding: 1:2:3 parses but comes back as 01:02:03 and
  // is refused.
  return display == FormatCounters(parts[0], parts[1], parts[2]);
}

}  // namespace fuzz
