// SPDX-License-Identifier: MIT
#pragma once
// The real main window on the native peers, under Wine in a virtual display,
// started as the main block starts it, with or without the program's style.
#include "platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/Application.h"
#include "controls/StyleManager.h"
#include "platform/win32/Platform.h"
#include "ui/Project1.h"
#include "ui/Unit1.h"

namespace win32_testing {

inline HWND WindowOf(const controls::Component* component) {
  return reinterpret_cast<HWND>(component->Peer() != nullptr ? component->Peer()->Handle() : os::kNoWindow);
}

// The program's resources, less its style: the main block then finds no
// style, says so, and the window keeps the system's look.
class PlatformWithoutStyle : public win32::Win32Platform {
 public:
  std::optional<std::string> LoadResource(const os::String& type, const os::String& name) override {
    if (type == controls::kStyleResourceType) return std::nullopt;
    return Win32Platform::LoadResource(type, name);
  }
};

// The message boxes this thread shows now, found by the system's dialog class.
inline std::vector<HWND> ShownBoxesOfThisThread() {
  std::vector<HWND> boxes;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

// Answers the error boxes shown while it lives (OK) and keeps their texts.
class ErrorBoxAnswerer {
 public:
  ErrorBoxAnswerer() {
    Current() = this;
    timer_ = SetTimer(nullptr, 0, 50, &ErrorBoxAnswerer::Tick);
  }
  ~ErrorBoxAnswerer() {
    KillTimer(nullptr, timer_);
    Current() = nullptr;
  }
  ErrorBoxAnswerer(const ErrorBoxAnswerer&) = delete;
  ErrorBoxAnswerer& operator=(const ErrorBoxAnswerer&) = delete;
  const std::vector<std::wstring>& Texts() const { return texts_; }

 private:
  static ErrorBoxAnswerer*& Current() {
    static ErrorBoxAnswerer* current = nullptr;
    return current;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    for (HWND box : ShownBoxesOfThisThread()) {
      wchar_t message[256] = {};
      GetDlgItemTextW(box, 0xFFFF, message, 256);  // the box's text
      if (Current() != nullptr) Current()->texts_.push_back(message);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  }
  UINT_PTR timer_ = 0;
  std::vector<std::wstring> texts_;
};

inline void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Lets every window paint and Wine hand the result to the display.
inline void Settle() {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 300) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT);
    Pump();
  }
}

// The up-down control whose buddy is the field.
inline HWND UpDownOf(HWND field) {
  HWND child = GetWindow(GetParent(field), GW_CHILD);
  for (; child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (std::wstring(className) == UPDOWN_CLASSW &&
        reinterpret_cast<HWND>(SendMessageW(child, UDM_GETBUDDY, 0, 0)) == field) {
      return child;
    }
  }
  return nullptr;
}

class ProgramWindow : public ::testing::Test {
 protected:
  explicit ProgramWindow(bool withStyle = true)
      : platform_(withStyle ? std::make_unique<win32::Win32Platform>() : std::make_unique<PlatformWithoutStyle>()) {}

  void SetUp() override {
    application_ = std::make_unique<controls::Application>(*platform_);
    {
      ErrorBoxAnswerer answerer;
      ui::StartProgram(*application_);
      errorBoxes_ = answerer.Texts();
    }
    Form1->Show();
    Pump();
  }
  void TearDown() override {
    ui::EndProgram(*application_);
    application_.reset();
    Pump();
  }

  HWND Form() const { return WindowOf(Form1); }
  win32::Win32Platform& Platform() { return *platform_; }
  const std::vector<std::wstring>& ErrorBoxes() const { return errorBoxes_; }

 private:
  std::unique_ptr<win32::Win32Platform> platform_;
  std::unique_ptr<controls::Application> application_;
  std::vector<std::wstring> errorBoxes_;
};

}  // namespace win32_testing
