// SPDX-License-Identifier: MIT
// Starts a one-hour countdown in every shown Velmora.exe window of this Wine
// prefix that has not started one yet, through the same window messages a
// user's typing and click send, and prints one line per window: the
// rectangles inside the window (left top width height) of the display and
// of the start button, where the benchmark watches the repaints.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kTitle[] = L"Velmora1.0.20140808";

std::wstring TextOf(HWND window) {
  wchar_t buffer[256] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, nullptr);
  return buffer;
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[64] = {};
  GetClassNameW(window, buffer, 64);
  return buffer;
}

BOOL CALLBACK Collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

int wmain() {
  std::vector<HWND> forms;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&forms));
  int started = 0;
  for (HWND form : forms) {
    if (ClassOf(form) != L"VelmoraForm" || TextOf(form) != kTitle || !IsWindowVisible(form)) continue;
    std::vector<HWND> children;
    EnumChildWindows(form, Collect, reinterpret_cast<LPARAM>(&children));
    HWND start = nullptr, display = nullptr;
    std::vector<HWND> fields;
    for (HWND child : children) {
      const std::wstring kind = ClassOf(child), text = TextOf(child);
      if (kind == L"Button" && text == L"开始") start = child;
      if (kind == L"Static" && text == L"00:00:00") display = child;
      if (kind == L"Edit" && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0) fields.push_back(child);
    }
    if (start == nullptr || display == nullptr || fields.size() != 3) continue;
    std::sort(fields.begin(), fields.end(), [](HWND a, HWND b) {
      RECT ra, rb;
      GetWindowRect(a, &ra);
      GetWindowRect(b, &rb);
      return ra.left < rb.left;
    });
    SendMessageW(fields[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1"));
    RECT window, label, button;
    GetWindowRect(form, &window);
    GetWindowRect(display, &label);
    GetWindowRect(start, &button);
    SendMessageW(start, BM_CLICK, 0, 0);
    std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", label.left - window.left, label.top - window.top,
                label.right - label.left, label.bottom - label.top, button.left - window.left,
                button.top - window.top, button.right - button.left, button.bottom - button.top);
    ++started;
  }
  std::fflush(stdout);
  return started > 0 ? 0 : 1;
}
