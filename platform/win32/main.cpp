// Velmora.exe: the program on the Windows platform.
#include "platform/win32/WindowsApi.h"

#include <exception>

#include "platform/win32/Dpi.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WideText.h"
#include "ui/Project1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before the first window, so that every window is laid out at the
  // system's DPI rather than stretched by it.
  win32::EnableDpiAwareness();
  try {
    win32::Win32Platform platform;
    return ui::Project1(platform);
  } catch (const std::exception& error) {
    // Only a broken program file gets here (its window description).
    MessageBoxW(nullptr, win32::Wide(text::FromUtf8(error.what())).c_str(), L"Velmora", MB_OK | MB_ICONERROR);
    return 1;
  }
}
