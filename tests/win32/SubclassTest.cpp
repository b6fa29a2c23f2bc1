// SPDX-License-Identifier: MIT
// Our handlers put in front of a window's own procedure: the order they see a
// message in, what each passes on, and the window left as it was found.
#include "platform/win32/Subclass.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/win32/PlatformState.h"

namespace {

constexpr UINT kAsked = WM_APP;           // the window's own procedure answers 1
constexpr UINT kAnsweredByUs = WM_APP + 1;  // only a handler of ours answers

std::string* g_seen = nullptr;  // the messages the window's own procedure had

LRESULT CALLBACK OwnProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAsked) {
    if (g_seen != nullptr) *g_seen += "own;";
    return 1;
  }
  if (message == WM_NCDESTROY && g_seen != nullptr) *g_seen += "own-ncdestroy;";
  return DefWindowProcW(window, message, wParam, lParam);
}

class SubclassedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = OwnProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VelmoraSubclassTest";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"VelmoraSubclassTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    own = GetWindowLongPtrW(window, GWLP_WNDPROC);
  }
  void TearDown() override {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    g_seen = nullptr;
  }
  // A handler that notes the message and passes it on.
  win32::Subclass::Handler Noting(const char* name) {
    return [this, name](UINT message, WPARAM, LPARAM) {
      if (message == kAsked) seen += std::string(name) + ";";
      return std::optional<LRESULT>();
    };
  }

  // What a platform holds for our procedures, as the program's platform does.
  std::shared_ptr<win32::PlatformState> state = win32::SharedPlatformState();
  HWND window = nullptr;
  LONG_PTR own = 0;
  std::string seen;
};

TEST_F(SubclassedWindow, TheNewestHandlerHearsFirstAndEachPassesOnToTheOneBeforeIt) {
  std::unique_ptr<win32::Subclass> older;
  older = std::make_unique<win32::Subclass>(window, [&](UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kAsked) return std::optional<LRESULT>();
    seen += "older;";
    return std::optional<LRESULT>(older->Default(message, wParam, lParam) * 10);  // adds to the window's answer
  });
  win32::Subclass newer(window, [&](UINT message, WPARAM, LPARAM) {
    if (message == kAnsweredByUs) return std::optional<LRESULT>(7);
    if (message == kAsked) seen += "newer;";
    return std::optional<LRESULT>();
  });
  EXPECT_EQ(SendMessageW(window, kAsked, 0, 0), 10);
  EXPECT_EQ(seen, "newer;older;own;");
  seen.clear();
  EXPECT_EQ(SendMessageW(window, kAnsweredByUs, 0, 0), 7);
  EXPECT_EQ(seen, "") << "an answered message goes no further";
}

TEST_F(SubclassedWindow, RemovedInAnyOrderTheRestStillHearAndTheLastGivesTheWindowItsProcedureBack) {
  auto first = std::make_unique<win32::Subclass>(window, Noting("first"));
  auto second = std::make_unique<win32::Subclass>(window, Noting("second"));
  EXPECT_NE(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
  first.reset();  // the older one goes first
  SendMessageW(window, kAsked, 0, 0);
  EXPECT_EQ(seen, "second;own;");
  auto third = std::make_unique<win32::Subclass>(window, Noting("third"));
  seen.clear();
  SendMessageW(window, kAsked, 0, 0);
  EXPECT_EQ(seen, "third;second;own;");
  second.reset();
  third.reset();
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
  seen.clear();
  SendMessageW(window, kAsked, 0, 0);
  EXPECT_EQ(seen, "own;");
}

TEST_F(SubclassedWindow, AWindowDestroyedUnderItsHandlersEndsAsItsOwnAndLeavesNothingToRemove) {
  auto first = std::make_unique<win32::Subclass>(window, Noting("first"));
  auto second = std::make_unique<win32::Subclass>(window, Noting("second"));
  DestroyWindow(window);
  EXPECT_NE(seen.find("own-ncdestroy;"), std::string::npos) << "the window's own procedure had its last message";
  HWND gone = window;
  window = nullptr;
  first.reset();
  second.reset();
  EXPECT_FALSE(IsWindow(gone));
  // A later window is nothing of theirs, even under a handle used again.
  HWND later = CreateWindowExW(0, L"VelmoraSubclassTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(later, nullptr);
  seen.clear();
  SendMessageW(later, kAsked, 0, 0);
  EXPECT_EQ(seen, "own;");
  DestroyWindow(later);
}

}  // namespace
