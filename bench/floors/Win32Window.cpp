// SPDX-License-Identifier: MIT
// The smallest Win32 window of the program's size: one button, one label.
// With the argument "count" a 1 s timer rewrites the label, as a running
// countdown does.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// Shows a fixed-size window holding one static text and one button, and pumps messages until that
// window is destroyed. With the count argument, each timer message makes WindowProc lower the
// counter and rewrite the text through this global handle. wWinMain fills the handle in before the
// loop dispatches the first message.
HWND label;
// Seconds left, lowered before being printed: the first tick turns 3600 into 3599 and shows
// 00:59:59.
int remaining = 3600;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      --remaining;
      wchar_t text[32];
      std::swprintf(text, 32, L"%.2d:%.2d:%.2d", remaining / 3600, remaining / 60 % 60, remaining % 60);
      SetWindowTextW(label, text);
      return 0;
    }
    case WM_DESTROY:
      // Posts WM_QUIT, on which GetMessageW returns 0 and the loop ends; without it the process
      // would outlive its window.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"FloorWin32";
  RegisterClassW(&windowClass);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, 338, 295};
  // Turns the wanted client area into the outer rectangle. Its left and top become negative, so
  // the size passed on is a difference, not right and bottom.
  AdjustWindowRect(&frame, style, FALSE);
  HWND window = CreateWindowW(L"FloorWin32", L"floor-win32", style, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  label = CreateWindowW(L"STATIC", L"00:00:00", WS_CHILD | WS_VISIBLE | SS_CENTER, 43, 98, 222, 42, window, nullptr,
                        instance, nullptr);
  CreateWindowW(L"BUTTON", L"Start", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 181, 199, 39, window,
                nullptr, instance, nullptr);
  if (std::wcscmp(commandLine, L"count") == 0) SetTimer(window, 1, 1000, nullptr);

  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
