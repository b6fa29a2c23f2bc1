// SPDX-License-Identifier: MIT
// Fuzzes the real main window on the headless platform: a new program per
// input, the input decoded into user events and failures of the world around
// the program (see WindowEvents.h), and after every event the window compared
// with the model of what it must do (WindowModel.h): the operating-system
// calls it made, the countdown's state, counters and display, the fields, the
// list and the window's visibility. A difference aborts with the events that
// led to it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "controls/Application.h"
#include "core/Countdown.h"
#include "fuzz/WindowEvents.h"
#include "fuzz/WindowModel.h"
#include "platform/headless/HeadlessPlatform.h"
#include "ui/Project1.h"
#include "ui/SiteConfig.h"
#include "ui/Unit1.h"

namespace {

using fuzz::Event;
using fuzz::EventKind;
using fuzz::WindowModel;
using text::String;

constexpr char16_t kVersionText[] = u"1.0.20140808";
constexpr char16_t kCaption[] = u"Velmora1.0.20140808";

class WindowSession {
 public:
  WindowSession(headless::HeadlessPlatform& platform, controls::Application& application)
      : platform_(platform), application_(application), model_(ui::SiteBaseUrl, kVersionText) {}

  // The message loop: the events of the input until it ends or the window
  // closes.
  void Run(fuzz::EventReader& reader) {
    model_.SetFocus(FocusTargetOf(Form1->ActiveControl()));
    platform_.System().ClearCalls();
    Check(nullptr, {}, WindowModel::Run::Idle);
    while (!reader.AtEnd() && !application_.Terminated()) {
      Event event = reader.Next();
      if (event.kind == EventKind::Ticks) {
        Event tick;
        tick.kind = EventKind::Tick;
        for (int i = 0; i < event.count && Form1->Timer1->Enabled(); ++i) Perform(tick);
      } else if (event.kind != EventKind::Tick || Form1->Timer1->Enabled()) {
        Perform(event);
      }
    }
  }

  // After the program ended (its application object is gone): nothing
  // happened after the last event, and nothing is left for the next program.
  void CheckEnded() {
    if (!platform_.System().Calls().empty()) Fail("an operating-system call after the window closed");
    if (Form1 != nullptr || controls::TheApplication != nullptr || !ProgramName.empty() || !ProgramId.empty()) {
      Fail("the program's globals outlive the program");
    }
  }

 private:
  void Perform(const Event& event) {
    trace_.push_back(event.Describe());
    WindowModel::Run before = model_.RunState();
    std::vector<std::string> expected = model_.Apply(event);
    platform_.System().ClearCalls();
    switch (event.kind) {
      case EventKind::TypeUtf8:
      case EventKind::TypeUtf16:
        if (event.target < fuzz::kSpinEditCount) Form1->FocusMoved(Field(event.target));
        Field(event.target)->TextTyped(event.text);
        break;
      case EventKind::MoveFocus: Form1->FocusMoved(FocusTarget(event.target)); break;
      case EventKind::Step: {
        auto* field = static_cast<controls::SpinEdit*>(Field(event.target));
        if (event.up) {
          field->StepUp();
        } else {
          field->StepDown();
        }
        break;
      }
      case EventKind::Choose: Form1->ComboBox1->Choose(event.target); break;
      case EventKind::ClickButton: Button(event.target)->Click(); break;
      case EventKind::ClickMenuItem: MenuItem(event.target)->Click(); break;
      case EventKind::PressEnter: Form1->PressEnter(); break;
      case EventKind::Tick:
      case EventKind::Ticks: Form1->Timer1->Deliver(); break;
      case EventKind::TrayDoubleClick: Form1->TrayIcon1->DoubleClick(); break;
      case EventKind::ToggleDesktopShell:
        platform_.System().desktopShellAvailable = !platform_.System().desktopShellAvailable;
        break;
      case EventKind::ToggleFailingCall: {
        std::string call = fuzz::kFailingCallNames[event.target];
        auto& raises = platform_.System().raises;
        const bool failing = raises.erase(call) == 0;
        if (failing) raises[call] = text::FromUtf8(call + " failed");
        // The power action goes through the shell's other execute call.
        if (event.target == fuzz::kShellExecuteCall) {
          if (failing) {
            raises["ShellExecuteExW"] = u"ShellExecuteExW failed";
          } else {
            raises.erase("ShellExecuteExW");
          }
        }
        break;
      }
    }
    if (Tracing()) {
      std::fprintf(stderr, "%s\n", event.Describe().c_str());
      for (const auto& call : platform_.System().Calls()) std::fprintf(stderr, "  %s\n", call.Line().c_str());
    }
    Check(&event, expected, before);
  }

  // VELMORA_FUZZ_TRACE set: every event and its calls go to standard error,
  // to see what an input does.
  static bool Tracing() {
    static const bool tracing = std::getenv("VELMORA_FUZZ_TRACE") != nullptr;
    return tracing;
  }

  void Check(const Event* event, const std::vector<std::string>& expected, WindowModel::Run before) {
    std::vector<std::string> calls;
    int powerActions = 0;
    for (const headless::RecordedCall& call : platform_.System().Calls()) {
      calls.push_back(call.Line());
      if (call.function == "ShellExecuteExW" && call.Get("file") == "\"shutdown.exe\"") ++powerActions;
    }
    bool tick = event != nullptr && (event->kind == EventKind::Tick || event->kind == EventKind::Ticks);
    String caption = Form1->Button1->Caption();

    // The countdown's own rules first, then everything against the model.
    if (powerActions > 1) Fail("more than one power action for one event", calls);
    if (powerActions == 1 && !tick) Fail("a power action on an event that is not a tick", calls);
    if (powerActions == 1 && before != WindowModel::Run::Counting) {
      Fail("a power action that does not follow an expiry", calls);
    }
    if (powerActions == 1 && caption == u"开始") Fail("a power action while the button reads 开始", calls);
    if (caption != u"开始" && caption != u"停止" && caption != u"结束") Fail("the button reads " + Utf8(caption));
    if (Form1->Timer1->Enabled() != (caption == u"停止")) {
      Fail(std::string("the timer is ") + (Form1->Timer1->Enabled() ? "on" : "off") + " while the button reads " +
           Utf8(caption));
    }
    const String& display = Form1->Label1->Caption();
    if (!fuzz::IsZeroOrFormattedCounters(display)) {
      Fail("the display reads " + Utf8(display) + ", neither 00:00:00 nor counters in %.2d:%.2d:%.2d");
    }
    if (tick && model_.RunState() == WindowModel::Run::Counting &&
        display != fuzz::FormatCounters(core::CountHours, core::CountMinutes, core::CountSeconds)) {
      Fail("after a tick the display reads " + Utf8(display) + ", not the counters");
    }

    if (calls != expected) Fail("the operating-system calls differ from the window's", calls, &expected);
    if (caption != model_.ButtonCaption()) {
      Fail("the button reads " + Utf8(caption) + " instead of " + Utf8(model_.ButtonCaption()));
    }
    if (core::CountHours != model_.Hours() || core::CountMinutes != model_.Minutes() ||
        core::CountSeconds != model_.Seconds()) {
      Fail("the counters are " + Utf8(fuzz::FormatCounters(core::CountHours, core::CountMinutes, core::CountSeconds)) +
           " instead of " + Utf8(fuzz::FormatCounters(model_.Hours(), model_.Minutes(), model_.Seconds())));
    }
    if (display != model_.Display()) Fail("the display reads " + Utf8(display) + " instead of " + Utf8(model_.Display()));
    if (Form1->Label1->Visible() != model_.DisplayVisible()) Fail("the display's visibility");
    for (int field = 0; field < fuzz::kFieldCount; ++field) {
      if (Field(field)->Text() != model_.FieldText(field)) {
        Fail(std::string(fuzz::FieldName(field)) + " reads " + Utf8(Field(field)->Text()) + " instead of " +
             Utf8(model_.FieldText(field)));
      }
    }
    if (Form1->ComboBox1->ItemIndex() != model_.ItemIndex()) Fail("the list's selection");
    if (FocusTargetOf(Form1->ActiveControl()) != model_.Focus()) Fail("the keyboard focus");
    if (platform_.System().IsWindowShown(Form1->Handle()) != model_.WindowShown()) Fail("the window's visibility");
    if (Form1->Visible() == model_.Closed()) Fail("the window object's own visibility");
    if (!Form1->TrayIcon1->Visible() || Form1->TrayIcon1->Hint() != kCaption) Fail("the tray icon changed");
    if (application_.Terminated() != model_.Closed()) {
      Fail(model_.Closed() ? "the window did not close" : "the window closed");
    }
  }

  static std::string Utf8(const String& value) { return '"' + text::ToUtf8(value) + '"'; }

  static controls::Edit* Field(int field) {
    controls::Edit* fields[fuzz::kFieldCount] = {Form1->SpinEdit1, Form1->SpinEdit2, Form1->SpinEdit3,
                                                 Form1->Edit_SoftVer};
    return fields[field];
  }
  static controls::Control* FocusTarget(int target) {
    controls::Control* targets[fuzz::kFocusTargetCount] = {
        nullptr,         Form1->SpinEdit1, Form1->SpinEdit2, Form1->SpinEdit3,     Form1->ComboBox1,
        Form1->Button1,  Form1->Button2,   Form1->Button3,   Form1->Button_SYSICO,
    };
    return targets[target];
  }
  // Any control that is not a target counts as out of the window.
  static int FocusTargetOf(const controls::Control* control) {
    for (int target = 1; target < fuzz::kFocusTargetCount; ++target) {
      if (FocusTarget(target) == control) return target;
    }
    return 0;
  }
  static controls::Button* Button(int button) {
    controls::Button* buttons[fuzz::kButtonCount] = {Form1->Button1, Form1->Button2, Form1->Button3,
                                                     Form1->Button_SYSICO};
    return buttons[button];
  }
  static controls::MenuItem* MenuItem(int item) {
    controls::MenuItem* items[fuzz::kMenuItemCount] = {Form1->N1, Form1->N2, Form1->N3, Form1->N4};
    return items[item];
  }

  [[noreturn]] void Fail(const std::string& what, const std::vector<std::string>& calls = {},
                         const std::vector<std::string>* expected = nullptr) const {
    std::fprintf(stderr, "\nwindow fuzzer: %s\nevents:\n", what.c_str());
    // Runs of the same event print once, with their count.
    for (std::size_t i = 0; i < trace_.size();) {
      std::size_t j = i;
      while (j < trace_.size() && trace_[j] == trace_[i]) ++j;
      if (j - i > 1) {
        std::fprintf(stderr, "  %s  (x%zu)\n", trace_[i].c_str(), j - i);
      } else {
        std::fprintf(stderr, "  %s\n", trace_[i].c_str());
      }
      i = j;
    }
    std::fprintf(stderr, "calls of the last event:\n");
    for (const std::string& call : calls) std::fprintf(stderr, "  %s\n", call.c_str());
    if (expected != nullptr) {
      std::fprintf(stderr, "calls the window must make:\n");
      for (const std::string& call : *expected) std::fprintf(stderr, "  %s\n", call.c_str());
    }
    std::abort();
  }

  headless::HeadlessPlatform& platform_;
  controls::Application& application_;
  WindowModel model_;
  std::vector<std::string> trace_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A new process starts with its counters at zero; this one runs program
  // after program.
  core::CountHours = core::CountMinutes = core::CountSeconds = 0;

  headless::HeadlessPlatform platform;
  fuzz::EventReader reader(data, size);
  std::optional<WindowSession> session;
  platform.messageLoop = [&](controls::Application& application) {
    session.emplace(platform, application);
    session->Run(reader);
    platform.System().ClearCalls();
  };
  ui::Project1(platform);
  if (!session) {
    std::fprintf(stderr, "window fuzzer: the program never ran its message loop\n");
    std::abort();
  }
  session->CheckEnded();
  return 0;
}
