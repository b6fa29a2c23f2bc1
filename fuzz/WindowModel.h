// SPDX-License-Identifier: MIT
#pragma once
// What the main window must do, worked out from the window's rules alone:
// the fields as typed, clamped and stepped, the countdown's state and
// counters, the display, the window's visibility, and the operating-system
// calls each event must make, as the recorder prints them, also when the
// world makes some of them fail. The fuzzer applies
// every event both here and to the real window and compares the two.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/WindowEvents.h"
#include "text/Utf.h"

namespace fuzz {

using text::String;

class WindowModel {
 public:
  enum class Run { Idle, Counting, Finished };

  // The designed state of every start; the version text and the site root
  // are the program's own.
  WindowModel(const String& siteBaseUrl, const String& versionText);

  // Applies one event and returns the calls the window must make for it, in
  // order. A tick must only be applied while the model is counting.
  std::vector<std::string> Apply(const Event& event);

  Run RunState() const { return run_; }
  const char16_t* ButtonCaption() const;
  std::int64_t Hours() const { return hours_; }
  std::int64_t Minutes() const { return minutes_; }
  std::int64_t Seconds() const { return seconds_; }
  const String& Display() const { return display_; }
  bool DisplayVisible() const { return displayVisible_; }
  const String& FieldText(int field) const { return fields_[field]; }
  int ItemIndex() const { return item_; }
  int Focus() const { return focus_; }
  void SetFocus(int target) { focus_ = target; }
  bool WindowShown() const { return windowShown_; }
  bool Closed() const { return closed_; }

 private:
  std::int32_t Value(int spinEdit) const;
  void SetValue(int spinEdit, std::int64_t value);
  void MoveFocus(int target);
  void StartOrStop();
  std::vector<std::string> Tick();
  std::vector<std::string> WebPage() const;
  std::vector<std::string> HideWindow();
  std::vector<std::string> ShowWindow();
  // Adds a call the window makes; when the world makes that call fail, the
  // handler stops there and the application's error box follows: false.
  bool Call(std::vector<std::string>& calls, int failingCall, std::string line) const;
  // Closing the main window hides it and ends the program.
  void Close();

  String siteBaseUrl_;
  String fields_[kFieldCount];
  int item_ = 0;
  int focus_ = 0;
  Run run_ = Run::Idle;
  std::int64_t hours_ = 0;
  std::int64_t minutes_ = 0;
  std::int64_t seconds_ = 0;
  String display_ = u"00:00:00";
  bool displayVisible_ = true;
  bool windowShown_ = true;
  bool closed_ = false;
  bool desktopShell_ = true;
  bool failing_[kFailingCallCount] = {};
};

// "%.2d:%.2d:%.2d", written out by hand: each number with its sign and at
// least two digits.
String FormatCounters(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
// Whether a display text is "00:00:00" or three 32-bit numbers in that form.
bool IsZeroOrFormattedCounters(const String& display);

}  // namespace fuzz
