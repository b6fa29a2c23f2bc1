// SPDX-License-Identifier: MIT
// Drives a running Velmora.exe as a user would, through real window
// messages from a second process in the same Wine prefix, and checks what
// the recorders standing in for the shutdown tool and the browser received.
// Usage:
//   EndToEndDriver.exe tray-exit     the whole tour, ending from the tray menu
//   EndToEndDriver.exe update-button the place of 更新 on the screen
//   EndToEndDriver.exe button-exit   start-up checks, the web page, the keyboard, then Enter on the exit button
//   EndToEndDriver.exe outcomes      the tool's failures told in a box, then the end of the session
// The recorders' logs are the files named by VELMORA_SHUTDOWN_LOG and
// VELMORA_BROWSER_LOG; each line is the starting process's file name, a
// space, and the parameters. Prints one line per check; the exit status is
// the number of failed checks.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/SiteConfig.h"

namespace {

constexpr wchar_t kTitle[] = L"Velmora1.0.20140808";
constexpr UINT kTrayCallbackMessage = WM_APP + 1;
constexpr DWORD kPollMs = 50;

int failures = 0;

std::string Utf8(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

void CheckEqual(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
  Check(actual == expected, what + ": \"" + Utf8(actual) + "\"" + (actual == expected ? "" : " expected \"" + Utf8(expected) + "\""));
}

// Polls until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(kPollMs);
  }
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[512] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, nullptr);
  return buffer;
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[128] = {};
  GetClassNameW(window, buffer, 128);
  return buffer;
}

bool HasStyle(HWND window, LONG style) { return (GetWindowLongW(window, GWL_STYLE) & style) == style; }

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND FindTopLevel(const wchar_t* className, DWORD processId) {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, className, nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId) return window;
  }
  return nullptr;
}

std::vector<std::string> RecordedLines(const wchar_t* logVariable) {
  wchar_t path[MAX_PATH] = {};
  GetEnvironmentVariableW(logVariable, path, MAX_PATH);
  std::vector<std::string> lines;
  FILE* file = _wfopen(path, L"rb");
  if (file == nullptr) return lines;
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  std::fclose(file);
  return lines;
}

std::vector<std::string> ShutdownRuns() { return RecordedLines(L"VELMORA_SHUTDOWN_LOG"); }
std::vector<std::string> BrowserRuns() { return RecordedLines(L"VELMORA_BROWSER_LOG"); }

// The lines a recorder has added since it had `before`.
std::vector<std::string> RunsSince(const std::vector<std::string>& runs, std::size_t before) {
  return std::vector<std::string>(runs.begin() + static_cast<long>(std::min(before, runs.size())), runs.end());
}

std::string Listed(const std::vector<std::string>& runs) {
  std::string listed;
  for (const std::string& run : runs) listed += " [" + run + "]";
  return listed;
}

// The running program's windows, found as a user's tool would find them.
struct Program {
  DWORD processId = 0;
  HANDLE process = nullptr;
  HWND form = nullptr;
  HWND tabs = nullptr;
  HWND display = nullptr;  // Label1
  HWND startButton = nullptr;
  HWND exitButton = nullptr;
  HWND trayButton = nullptr;
  HWND updateButton = nullptr;
  HWND actions = nullptr;
  HWND hiddenVersion = nullptr;
  std::vector<HWND> timeFields;  // hours, minutes, seconds
  HWND trayWindow = nullptr;
  HWND applicationWindow = nullptr;
};

bool FindProgram(Program& program) {
  bool shown = WaitFor(
      [&] {
        program.form = FindWindowW(L"VelmoraForm", kTitle);
        return program.form != nullptr && IsWindowVisible(program.form);
      },
      60000);
  Check(shown, "the main window is shown with the title Velmora1.0.20140808");
  if (!shown) return false;
  GetWindowThreadProcessId(program.form, &program.processId);
  program.process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_READ |
                                    PROCESS_VM_WRITE | SYNCHRONIZE,
                                FALSE, program.processId);
  for (HWND child : Descendants(program.form)) {
    std::wstring kind = ClassOf(child);
    std::wstring text = TextOf(child);
    if (kind == WC_TABCONTROLW) program.tabs = child;
    if (kind == L"Static" && text == L"00:00:00") program.display = child;
    if (kind == L"Button" && text == L"开始") program.startButton = child;
    if (kind == L"Button" && text == L"退出") program.exitButton = child;
    if (kind == L"Button" && text == L"托盘") program.trayButton = child;
    if (kind == L"Button" && text == L"更新") program.updateButton = child;
    if (kind == L"ComboBox") program.actions = child;
    if (kind == L"Edit" && !HasStyle(child, WS_VISIBLE)) program.hiddenVersion = child;
    if (kind == L"Edit" && HasStyle(child, WS_VISIBLE)) program.timeFields.push_back(child);
  }
  std::sort(program.timeFields.begin(), program.timeFields.end(), [](HWND a, HWND b) {
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  program.trayWindow = FindTopLevel(L"VelmoraTrayIcon", program.processId);
  program.applicationWindow = FindTopLevel(L"VelmoraApplication", program.processId);
  bool complete = program.tabs && program.display && program.startButton && program.exitButton &&
                  program.trayButton && program.updateButton && program.actions && program.hiddenVersion && program.timeFields.size() == 3 &&
                  program.trayWindow && program.applicationWindow;
  Check(complete, "every control, the tray icon's window and the application window are found");
  return complete;
}

// A tab's caption, read through a buffer inside the program's process (the
// tab control's messages carry pointers).
std::wstring TabCaption(const Program& program, int index) {
  const SIZE_T size = sizeof(TCITEMW) + 256 * sizeof(wchar_t);
  auto* remote = static_cast<char*>(VirtualAllocEx(program.process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  if (remote == nullptr) return L"(no remote buffer)";
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TCITEMW));
  item.cchTextMax = 255;
  WriteProcessMemory(program.process, remote, &item, sizeof item, nullptr);
  SendMessageW(program.tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote));
  wchar_t text[256] = {};
  ReadProcessMemory(program.process, remote + sizeof(TCITEMW), text, 255 * sizeof(wchar_t), nullptr);
  VirtualFreeEx(program.process, remote, 0, MEM_RELEASE);
  return text;
}

std::wstring ProgramPath(const Program& program) {
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  QueryFullProcessImageNameW(program.process, 0, path, &size);
  return path;
}

void CheckStartUp(const Program& program) {
  CheckEqual(TextOf(program.form), kTitle, "the title");
  CheckEqual(TabCaption(program, 0), L"Velmora", "the first tab");
  CheckEqual(TabCaption(program, 1), L"关于", "the second tab");
  Check(HasStyle(program.tabs, TCS_BUTTONS), "the tabs are drawn as buttons");
  LONG style = GetWindowLongW(program.form, GWL_STYLE);
  Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) == 0 && (style & WS_THICKFRAME) == 0,
        "a caption, no system menu (so no close box), a fixed border");
  Check(GetWindow(program.form, GW_OWNER) == nullptr && (GetWindowLongW(program.form, GWL_EXSTYLE) & WS_EX_APPWINDOW),
        "the main window owns its taskbar button (not owned by the application window)");
  Check(!IsWindowVisible(program.applicationWindow), "the application window is hidden");
  RECT frame;
  GetWindowRect(program.form, &frame);
  int centreX = (frame.left + frame.right) / 2;
  int centreY = (frame.top + frame.bottom) / 2;
  Check(std::abs(centreX - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1 &&
            std::abs(centreY - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1,
        "the window is centred on the desktop");
  CheckEqual(TextOf(program.display), L"00:00:00", "the display");
  CheckEqual(TextOf(program.hiddenVersion), L"1.0.20140808", "the hidden version field");
  CheckEqual(TextOf(program.timeFields[0]) + L"," + TextOf(program.timeFields[1]) + L"," + TextOf(program.timeFields[2]),
             L"0,0,60", "the time fields");
  CheckEqual(TextOf(program.actions), L"关闭计算机", "the chosen action");
}

void CheckShortcut(const Program& program) {
  wchar_t desktop[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE);
  std::wstring link = std::wstring(desktop) + L"\\Velmora.lnk";
  Check(GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES, "Velmora.lnk is on the desktop: " + Utf8(link));
  IShellLinkW* shellLink = nullptr;
  IPersistFile* file = nullptr;
  bool loaded = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(&shellLink))) &&
                SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                SUCCEEDED(file->Load(link.c_str(), STGM_READ));
  Check(loaded, "the shortcut loads");
  if (loaded) {
    wchar_t target[MAX_PATH] = {};
    wchar_t directory[MAX_PATH] = {};
    shellLink->GetPath(target, MAX_PATH, nullptr, 0);
    shellLink->GetWorkingDirectory(directory, MAX_PATH);
    std::wstring program_path = ProgramPath(program);
    CheckEqual(target, program_path, "the shortcut's target");
    CheckEqual(directory, program_path.substr(0, program_path.find_last_of(L'\\') + 1),
               "the shortcut's working directory");
  }
  if (file != nullptr) file->Release();
  if (shellLink != nullptr) shellLink->Release();
}

void CheckResources(const Program& program) {
  std::wstring path = ProgramPath(program);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<char> block(size);
  bool read = size != 0 && GetFileVersionInfoW(path.c_str(), 0, size, block.data());
  Check(read, "the version block is there");
  if (!read) return;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length);
  Check(fixed != nullptr && fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0 &&
            fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0,
        "file and product version 1.0.0.0 in the fixed fields");
  for (const wchar_t* name : {L"FileVersion", L"ProductVersion"}) {
    wchar_t* value = nullptr;
    std::wstring query = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
    VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length);
    CheckEqual(value != nullptr ? value : L"(none)", L"1.0.0.0", "the string " + Utf8(name));
  }
}

// The element names of the program's manifest, in order.
std::vector<std::string> ManifestElements(const Program& program) {
  std::vector<std::string> names;
  HMODULE file = LoadLibraryExW(ProgramPath(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (file == nullptr) return names;
  HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  HGLOBAL loaded = found != nullptr ? LoadResource(file, found) : nullptr;
  const char* bytes = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  std::string manifest = bytes != nullptr ? std::string(bytes, SizeofResource(file, found)) : std::string();
  FreeLibrary(file);
  for (std::size_t at = manifest.find('<'); at != std::string::npos; at = manifest.find('<', at + 1)) {
    char first = at + 1 < manifest.size() ? manifest[at + 1] : '\0';
    if (first == '/' || first == '?' || first == '!') continue;
    std::size_t end = manifest.find_first_of(" />", at + 1);
    names.push_back(manifest.substr(at + 1, end - at - 1));
    if (names.back() == "requestedExecutionLevel") {
      std::size_t close = manifest.find('>', at);
      names.back() += manifest.substr(end, close - end);
    }
  }
  return names;
}

void CheckManifest(const Program& program) {
  std::vector<std::string> expected = {
      "assembly", "trustInfo", "security", "requestedPrivileges",
      "requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/"};
  std::vector<std::string> actual = ManifestElements(program);
  std::string listed;
  for (const std::string& name : actual) listed += " <" + name + ">";
  Check(actual == expected, "the manifest holds one trust entry, requireAdministrator, and nothing else:" + listed);
}

void SetTime(const Program& program, const wchar_t* hours, const wchar_t* minutes, const wchar_t* seconds) {
  const wchar_t* values[] = {hours, minutes, seconds};
  for (int i = 0; i < 3; ++i) {
    SendMessageW(program.timeFields[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(values[i]));
  }
}

void ChooseAction(const Program& program, int index) {
  // CB_SETCURSEL sends no notification: send the one a user's choice sends.
  SendMessageW(program.actions, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(GetParent(program.actions), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(program.actions), CBN_SELCHANGE), reinterpret_cast<LPARAM>(program.actions));
}

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

// Runs one countdown of `seconds` to its end: nothing may be launched while
// the button still reads 停止, and exactly `expected` once it reads 结束.
void CountDownAndLaunch(const Program& program, int seconds, const std::string& expected, const std::string& what) {
  std::size_t before = ShutdownRuns().size();
  std::wstring secondsText = std::to_wstring(seconds);
  SetTime(program, L"0", L"0", secondsText.c_str());
  Click(program.startButton);
  CheckEqual(TextOf(program.startButton), L"停止", what + ": the button while counting");
  bool launchedEarly = false;
  std::vector<std::wstring> shown;
  bool finished = WaitFor(
      [&] {
        std::wstring caption = TextOf(program.startButton);
        std::wstring display = TextOf(program.display);
        if (caption == L"停止") {
          if (shown.empty() || shown.back() != display) shown.push_back(display);
          if (ShutdownRuns().size() != before) launchedEarly = true;
        }
        return caption == L"结束";
      },
      static_cast<DWORD>(seconds + 10) * 1000);
  Check(finished, what + ": the countdown ends (button 结束)");
  Check(!launchedEarly, what + ": nothing launched before the last tick");
  std::wstring next = L"00:00:" + std::wstring(seconds - 1 < 10 ? L"0" : L"") + std::to_wstring(seconds - 1);
  Check(std::find(shown.begin(), shown.end(), next) != shown.end(), what + ": the display counted down");
  CheckEqual(TextOf(program.display), L"00:00:00", what + ": the display at the end");
  WaitFor([&] { return ShutdownRuns().size() > before; }, 10000);
  Sleep(300);  // a second launch, if any, would show up now
  std::vector<std::string> added = RunsSince(ShutdownRuns(), before);
  // Started by the program itself, so with its rights: the tool needs them.
  Check(added == std::vector<std::string>{"Velmora.exe " + expected},
        what + ": Velmora.exe started shutdown.exe once with exactly \"" + expected + "\":" + Listed(added));
  Click(program.startButton);
  CheckEqual(TextOf(program.startButton), L"开始", what + ": the button after the end");
  Check(!HasStyle(program.display, WS_VISIBLE), what + ": the display is hidden after the end");
}

void StopAndRestart(const Program& program) {
  std::size_t before = ShutdownRuns().size();
  SetTime(program, L"0", L"0", L"3");
  Click(program.startButton);
  Check(WaitFor([&] { return TextOf(program.display) == L"00:00:02"; }, 5000), "stop and restart: the first tick");
  Click(program.startButton);
  CheckEqual(TextOf(program.startButton), L"开始", "stop and restart: stopped");
  Check(!HasStyle(program.display, WS_VISIBLE), "stop and restart: the display is hidden when stopped");
  Sleep(1500);  // a tick that should not come
  CheckEqual(TextOf(program.startButton), L"开始", "stop and restart: no tick while stopped");
  Check(ShutdownRuns().size() == before, "stop and restart: nothing launched when stopped");
  // Started again: the counters come from the fields, not where they stopped.
  CountDownAndLaunch(program, 3, "-s -t 0", "restarted countdown");
}

bool WaitShown(const Program& program, bool shown) {
  return WaitFor([&] { return (IsWindowVisible(program.form) != FALSE) == shown; }, 5000);
}

void TrayMouse(const Program& program, UINT mouseMessage) {
  PostMessageW(program.trayWindow, kTrayCallbackMessage, 1, static_cast<LPARAM>(mouseMessage));
}

// Opens the tray menu with a right-button release and picks an item by
// keyboard in the menu's own loop (1 = 显示, 2 = 隐藏, 3 = 退出, 4 = 关于).
bool ChooseFromTrayMenu(const Program& program, int item) {
  TrayMouse(program, WM_RBUTTONUP);
  HWND menu = nullptr;
  bool open = WaitFor(
      [&] {
        menu = FindTopLevel(L"#32768", program.processId);
        return menu != nullptr && IsWindowVisible(menu);
      },
      5000);
  Check(open, "the tray menu opens on a right-button release");
  if (!open) return false;
  for (int i = 0; i < item; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  return WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 5000);
}

bool IconShown(const Program& program) {
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = program.trayWindow;
  icon.uID = 1;
  return Shell_NotifyIconW(NIM_MODIFY, &icon) != FALSE;
}

// As a restarted shell: the icon is gone, and "TaskbarCreated" comes from
// another process. The icon comes back; the hidden window stays hidden.
void ShellRestarts(const Program& program) {
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = program.trayWindow;
  icon.uID = 1;
  Shell_NotifyIconW(NIM_DELETE, &icon);
  Check(!IconShown(program), "the shell forgot the icon");
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  Check(WaitFor([&] { return IconShown(program); }, 5000), "\"TaskbarCreated\" from another process adds the icon again");
  Check(!IsWindowVisible(program.form), "the hidden window stays hidden when the icon comes back");
}

void HideAndShowWhileCounting(const Program& program) {
  std::size_t before = ShutdownRuns().size();
  ChooseAction(program, 1);
  SetTime(program, L"0", L"0", L"10");
  Click(program.startButton);
  Click(program.trayButton);
  Check(WaitShown(program, false), "托盘 hides the main window while counting");
  Check(!IsWindowVisible(program.applicationWindow) &&
            (GetWindowLongW(program.applicationWindow, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0,
        "the application window is hidden and a tool window");
  const UINT doubleClicks[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  for (UINT doubleClick : doubleClicks) {
    TrayMouse(program, doubleClick);
    Check(WaitShown(program, true), "a double click on the tray icon shows the window (message " +
                                        std::to_string(doubleClick) + ")");
    ShowWindow(program.form, SW_HIDE);
    WaitShown(program, false);
  }
  ShellRestarts(program);
  Check(ChooseFromTrayMenu(program, 1) && WaitShown(program, true), "tray menu 显示 shows the window");
  Check(ChooseFromTrayMenu(program, 2) && WaitShown(program, false), "tray menu 隐藏 hides the window");
  bool launched = WaitFor([&] { return ShutdownRuns().size() > before; }, 20000);
  std::vector<std::string> added = RunsSince(ShutdownRuns(), before);
  Check(launched && added == std::vector<std::string>{"Velmora.exe -l"},
        "the countdown went on while hidden and launched \"-l\":" + Listed(added));
  Check(!IsWindowVisible(program.form), "the window stayed hidden");
  TrayMouse(program, WM_LBUTTONDBLCLK);
  Check(WaitShown(program, true), "shown again from the tray");
  Click(program.startButton);  // 结束 -> 开始
}

// Minimised by its title bar's button, the window comes back un-minimised,
// in its place, from the tray menu's 显示 and from a double click on the icon.
void ShowAfterMinimise(const Program& program) {
  RECT before{};
  GetWindowRect(program.form, &before);
  const std::pair<const char*, std::function<void()>> shows[] = {
      {"tray menu 显示", [&] { ChooseFromTrayMenu(program, 1); }},
      {"a double click on the tray icon", [&] { TrayMouse(program, WM_LBUTTONDBLCLK); }}};
  for (const auto& [how, show] : shows) {
    PostMessageW(program.form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    const bool minimised = WaitFor([&] { return IsIconic(program.form) != FALSE; }, 5000);
    Check(minimised, std::string(how) + ": minimised first");
    if (!minimised) continue;
    show();
    Check(WaitFor([&] { return IsWindowVisible(program.form) && !IsIconic(program.form); }, 5000),
          std::string(how) + " brings the minimised window back");
    RECT after{};
    GetWindowRect(program.form, &after);
    Check(EqualRect(&before, &after) != FALSE, std::string(how) + ": where it was");
  }
}

std::string WebPageAddress() {
  std::string address;
  for (const char16_t* c = ui::SiteBaseUrl; *c != 0; ++c) address.push_back(static_cast<char>(*c));
  return address + "/?qq=VelmoraKit1.0.20140808";
}

// One click hands the address to the browser exactly once, and the browser
// is started by the desktop's shell (explorer.exe), so it runs with the
// desktop user's rights rather than the elevated program's.
void OpenWebPage(const std::function<void()>& click, const std::string& what) {
  std::size_t before = BrowserRuns().size();
  click();
  WaitFor([&] { return BrowserRuns().size() > before; }, 15000);
  Sleep(500);  // a second start, if any, would show up now
  std::vector<std::string> added = RunsSince(BrowserRuns(), before);
  std::string expected = "explorer.exe \"" + WebPageAddress() + "\"";
  Check(added == std::vector<std::string>{expected},
        what + ": the desktop's shell started the browser once with the address:" + Listed(added));
}

void WebPageFromBothControls(const Program& program) {
  OpenWebPage([&] { Click(program.updateButton); }, "更新");
  OpenWebPage([&] { ChooseFromTrayMenu(program, 4); }, "tray menu 关于");
  Click(program.trayButton);
  Check(WaitShown(program, false), "托盘 hides the window");
  OpenWebPage([&] { ChooseFromTrayMenu(program, 4); }, "tray menu 关于 while hidden");
  OpenWebPage([&] { Click(program.updateButton); }, "更新 while hidden");
  Check(!IsWindowVisible(program.form), "the window stayed hidden");
  TrayMouse(program, WM_LBUTTONDBLCLK);
  Check(WaitShown(program, true), "shown again from the tray");
}

bool WaitForExit(const Program& program, const std::string& how) {
  bool ended = WaitForSingleObject(program.process, 15000) == WAIT_OBJECT_0;
  DWORD code = 1;
  GetExitCodeProcess(program.process, &code);
  Check(ended && code == 0, how + " ends the program (status " + std::to_string(code) + ")");
  return ended;
}

// Real key presses, through the system's input queue, to whatever window
// has the keyboard focus.
void Key(WORD key, bool shift = false, bool control = false) {
  std::vector<INPUT> events;
  auto add = [&events](WORD code, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    events.push_back(input);
  };
  if (control) add(VK_CONTROL, false);
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  if (control) add(VK_CONTROL, true);
  SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
}

HWND FocusOf(const Program& program) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(program.form, nullptr), &info);
  return info.hwndFocus;
}

std::string NameOf(const Program& program, HWND window) {
  if (window == program.tabs) return "tabs";
  if (window == program.startButton) return "开始";
  if (window == program.trayButton) return "托盘";
  if (window == program.exitButton) return "退出";
  if (window == program.updateButton) return "更新";
  if (window == program.actions) return "list";
  const char* fields[] = {"时", "分", "秒"};
  for (int i = 0; i < 3; ++i) {
    if (window == program.timeFields[static_cast<std::size_t>(i)]) return fields[i];
  }
  return window == nullptr ? "nothing" : "another window (" + Utf8(ClassOf(window)) + ")";
}

// Presses a key and waits until the focus has moved (or the time is up).
HWND KeyMovingFocus(const Program& program, WORD key, bool shift = false) {
  HWND before = FocusOf(program);
  Key(key, shift);
  WaitFor([&] { return FocusOf(program) != before; }, 3000);
  return FocusOf(program);
}

// Tabs to a control. The browser's start (through the desktop's shell) may
// take the keyboard a moment later, so the window is brought to the front
// again before each key.
void TabTo(const Program& program, HWND target) {
  for (int i = 0; i < 24 && FocusOf(program) != target; ++i) {
    SetForegroundWindow(program.form);
    WaitFor([&] { return GetForegroundWindow() == program.form; }, 2000);
    KeyMovingFocus(program, VK_TAB);
  }
  Check(FocusOf(program) == target, "Tab reaches " + NameOf(program, target));
}

bool IsDefault(HWND button) { return (SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0; }

// What a screen reader is told of a button's state through its standard
// object; a line of information, not a check, as Wine's answer may lack it.
void ReportAccessibleState(HWND button, const char* name) {
  IAccessible* accessible = nullptr;
  // IAccessible's identifier, written out: two of MinGW's libraries define it.
  const GUID accessibleId = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
  if (FAILED(AccessibleObjectFromWindow(button, static_cast<DWORD>(OBJID_CLIENT), accessibleId,
                                        reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr) {
    std::printf("info the accessible object of %s is not available here\n", name);
    return;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT state{};
  HRESULT result = accessible->get_accState(self, &state);
  std::printf("info MSAA state of %s: %s%s\n", name, SUCCEEDED(result) && state.vt == VT_I4 ? "" : "no answer",
              SUCCEEDED(result) && state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_DEFAULT) ? "default" : "");
  accessible->Release();
}

// The keyboard as a user has it: Tab and Shift+Tab in the same round as the
// Linux build's; Enter on a focused push button presses it, from the fields,
// the list and the tabs it presses 开始, and on the 关于 page (after Ctrl+Tab)
// nothing, also while a countdown runs; the focus never stays on a hidden
// control.
void KeyboardRound(const Program& program) {
  SetForegroundWindow(program.form);
  Check(WaitFor([&] { return GetForegroundWindow() == program.form; }, 5000), "the window takes the keyboard");
  if (TabCtrl_GetCurSel(program.tabs) != 0) Key(VK_TAB, false, true);
  Check(WaitFor([&] { return TabCtrl_GetCurSel(program.tabs) == 0; }, 3000), "Ctrl+Tab turns back to the first page");
  for (int i = 0; i < 12 && FocusOf(program) != program.trayButton; ++i) KeyMovingFocus(program, VK_TAB);
  Check(FocusOf(program) == program.trayButton, "Tab reaches 托盘");
  std::vector<std::string> forwards, backwards;
  for (int i = 0; i < 9; ++i) forwards.push_back(NameOf(program, KeyMovingFocus(program, VK_TAB)));
  for (int i = 0; i < 9; ++i) backwards.push_back(NameOf(program, KeyMovingFocus(program, VK_TAB, true)));
  const std::vector<std::string> round = {"tabs", "开始", "时", "分", "秒", "list", "退出", "更新", "托盘"};
  const std::vector<std::string> back = {"更新", "退出", "list", "秒", "分", "时", "开始", "tabs", "托盘"};
  auto listed = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += " " + name;
    return text;
  };
  Check(forwards == round, "Tab goes round as on Linux:" + listed(forwards));
  Check(backwards == back, "Shift+Tab goes back round:" + listed(backwards));

  // The dialog manager is told which button Enter presses.
  Check(IsDefault(program.trayButton) && !IsDefault(program.startButton), "the focused 托盘 says it is the default");
  KeyMovingFocus(program, VK_TAB);
  Check(IsDefault(program.startButton) && !IsDefault(program.trayButton), "from the tabs, 开始 is the default again");
  LRESULT defaultId = SendMessageW(program.form, DM_GETDEFID, 0, 0);
  Check(defaultId == MAKELRESULT(GetDlgCtrlID(program.startButton), DC_HASDEFID), "DM_GETDEFID names 开始");
  ReportAccessibleState(program.startButton, "开始");

  SetTime(program, L"0", L"5", L"0");  // longer than this round: nothing is launched
  std::size_t shutdownsBefore = ShutdownRuns().size();
  auto enterLeaves = [&](const wchar_t* caption, const std::string& what) {
    HWND focus = FocusOf(program);
    Key(VK_RETURN);
    bool shown = WaitFor([&] { return TextOf(program.startButton) == caption; }, 3000);
    Check(shown, what + ": 开始 reads " + Utf8(caption));
    Check(FocusOf(program) == focus, what + ": the focus stays on " + NameOf(program, focus));
  };
  enterLeaves(L"停止", "Enter on the tabs");
  KeyMovingFocus(program, VK_TAB);
  enterLeaves(L"开始", "Enter on 开始");
  const wchar_t* captions[] = {L"停止", L"开始", L"停止", L"开始"};  // 时, 分, 秒, the list
  for (const wchar_t* caption : captions) {
    HWND focus = KeyMovingFocus(program, VK_TAB);
    enterLeaves(caption, "Enter in " + NameOf(program, focus));
  }
  enterLeaves(L"停止", "Enter in the list again");

  // Counting, turned to 关于 from the seconds field: the focus goes to the tabs.
  Check(KeyMovingFocus(program, VK_TAB, true) == program.timeFields[2], "Shift+Tab from the list reaches 秒");
  Key(VK_TAB, false, true);
  Check(WaitFor([&] { return TabCtrl_GetCurSel(program.tabs) == 1 && FocusOf(program) == program.tabs; }, 3000),
        "Ctrl+Tab turns to 关于 and the focus goes from the hidden field to the tabs (now on " +
            NameOf(program, FocusOf(program)) + ")");
  Check(!IsDefault(program.startButton), "on 关于, 开始 is not the default");
  Key('7');
  Key(VK_RETURN);
  Key(VK_TAB, true, true);
  Check(WaitFor([&] { return TabCtrl_GetCurSel(program.tabs) == 0; }, 3000), "Ctrl+Shift+Tab turns back");
  CheckEqual(TextOf(program.startButton), L"停止", "Enter on 关于 left the countdown running");
  CheckEqual(TextOf(program.timeFields[2]), L"0", "typing on 关于 did not reach the hidden field");
  enterLeaves(L"开始", "Enter on the tabs again");
  Key(VK_TAB, false, true);
  Key(VK_RETURN);
  Key(VK_TAB, true, true);
  Check(WaitFor([&] { return TabCtrl_GetCurSel(program.tabs) == 0; }, 3000), "turned to 关于 and back");
  CheckEqual(TextOf(program.startButton), L"开始", "Enter on 关于 started nothing");

  // Counting again, Enter on 更新 opens the page and leaves the countdown alone.
  enterLeaves(L"停止", "Enter on the tabs, once more");
  for (int i = 0; i < 7; ++i) KeyMovingFocus(program, VK_TAB);
  Check(FocusOf(program) == program.updateButton && IsDefault(program.updateButton) && !IsDefault(program.startButton),
        "the focused 更新 says it is the default");
  std::size_t browsersBefore = BrowserRuns().size();
  Key(VK_RETURN);
  Check(WaitFor([&] { return BrowserRuns().size() > browsersBefore; }, 15000), "Enter on 更新 opens the web page");
  CheckEqual(TextOf(program.startButton), L"停止", "Enter on 更新 leaves the countdown running");
  Click(program.startButton);
  Check(ShutdownRuns().size() == shutdownsBefore, "no power action in the keyboard round");

  TabTo(program, program.trayButton);
  Key(VK_RETURN);
  Check(WaitShown(program, false), "Enter on 托盘 hides the window");
  TrayMouse(program, WM_LBUTTONDBLCLK);
  Check(WaitShown(program, true), "shown again from the tray");
}

void TrayExitWhileCounting(const Program& program) {
  std::size_t before = ShutdownRuns().size();
  SetTime(program, L"0", L"0", L"2");
  Click(program.startButton);
  Click(program.trayButton);
  WaitShown(program, false);
  ChooseFromTrayMenu(program, 3);
  if (WaitForExit(program, "tray menu 退出 while hidden and counting")) {
    Sleep(3000);  // past the tick that would have launched
    Check(ShutdownRuns().size() == before, "nothing launched after the exit");
  }
}

// The exit code the shutdown recorder ends with from its next run on.
void NextToolStatus(DWORD status) {
  wchar_t path[MAX_PATH] = {};
  GetEnvironmentVariableW(L"VELMORA_RECORDER_STATUS_FILE", path, MAX_PATH);
  HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "the recorder's status file can be written");
  const std::string digits = std::to_string(status);
  DWORD written = 0;
  WriteFile(file, digits.data(), static_cast<DWORD>(digits.size()), &written, nullptr);
  CloseHandle(file);
}

// The program's message box, once it is shown.
HWND WaitForBox(const Program& program, DWORD timeoutMs) {
  HWND box = nullptr;
  WaitFor(
      [&] {
        box = FindTopLevel(L"#32770", program.processId);
        return box != nullptr && IsWindowVisible(box);
      },
      timeoutMs);
  return box != nullptr && IsWindowVisible(box) ? box : nullptr;
}

std::wstring BoxText(HWND box) {
  std::wstring text;
  for (HWND child : Descendants(box)) {
    if (ClassOf(child) == L"Static") text += TextOf(child);
  }
  return text;
}

// One countdown to its end with the tool ending as `status` says (or
// missing): a success says nothing; anything else is one box naming the
// action and the reason, and the button stays 结束 until it is clicked.
void ToldOutcome(const Program& program, const char* toolCase, DWORD status, const std::wstring& expected) {
  const std::string what = std::string("the tool ") + toolCase;
  NextToolStatus(status);
  std::size_t before = ShutdownRuns().size();
  SetTime(program, L"0", L"0", L"1");
  Click(program.startButton);
  Check(WaitFor([&] { return TextOf(program.startButton) == L"结束"; }, 10000), what + ": the countdown ends");
  HWND box = WaitForBox(program, expected.empty() ? 2000 : 15000);
  if (expected.empty()) {
    Check(box == nullptr, what + ": no box");
    Check(RunsSince(ShutdownRuns(), before).size() == 1, what + ": the tool ran once");
  } else {
    Check(box != nullptr, what + ": a box says the action did not happen");
    const std::wstring text = box != nullptr ? BoxText(box) : std::wstring();
    Check(text.find(expected) != std::wstring::npos, what + ": the box says \"" + Utf8(text) + "\"");
    CheckEqual(TextOf(program.startButton), L"结束", what + ": the button while the box is up");
    if (box != nullptr) PostMessageW(box, WM_COMMAND, IDOK, 0);
    Check(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5000), what + ": OK closes the box");
    Check(WaitForBox(program, 500) == nullptr, what + ": it was the only box");
  }
  Click(program.startButton);
  CheckEqual(TextOf(program.startButton), L"开始", what + ": a click resets the button");
}

void OutcomesAreTold(const Program& program) {
  ChooseAction(program, 0);
  ToldOutcome(program, "exiting 0", 0, L"");
  ToldOutcome(program, "exiting 1190 (a shutdown already scheduled)", 1190, L"关闭计算机没有完成：shutdown.exe 以代码 1190 结束");
  ToldOutcome(program, "exiting 1115 (a shutdown in progress)", 1115, L"关闭计算机没有完成：shutdown.exe 以代码 1115 结束");
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring tool = std::wstring(system) + L"\\shutdown.exe";
  const std::wstring away = tool + L".away";
  Check(MoveFileExW(tool.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE, "the tool can be taken away");
  ToldOutcome(program, "missing", 0, L"关闭计算机没有完成：无法启动 shutdown.exe（错误 ");
  MoveFileExW(away.c_str(), tool.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The end of the session as the system sends it: the program agrees at
// once, then ends cleanly, its tray icon gone with it.
void SessionEnds(const Program& program) {
  DWORD_PTR answer = 0;
  const bool answered = SendMessageTimeoutW(program.form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                            5000, &answer) != 0;
  Check(answered && answer == TRUE, "WM_QUERYENDSESSION is answered TRUE");
  SendMessageTimeoutW(program.form, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
  if (WaitForExit(program, "WM_ENDSESSION")) {
    Check(!IsWindow(program.trayWindow), "the tray icon's window is gone with the program");
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring mode = argc > 1 ? argv[1] : L"";
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Program program;
  if (!FindProgram(program)) return 1 + failures;
  CheckStartUp(program);
  CheckShortcut(program);
  if (mode == L"tray-exit") {
    CheckResources(program);
    CheckManifest(program);
    const char* parameters[] = {"-s -t 0", "-l", "-r -t 0"};
    const char* names[] = {"关闭计算机", "注销计算机", "重启计算机"};
    for (int action = 0; action < 3; ++action) {
      ChooseAction(program, action);
      CountDownAndLaunch(program, 2, parameters[action], names[action]);
    }
    ChooseAction(program, 0);
    StopAndRestart(program);
    HideAndShowWhileCounting(program);
    TrayExitWhileCounting(program);
  } else if (mode == L"update-button") {
    // Where 更新 is on the screen, for the shell's real mouse: left top width height.
    RECT frame;
    GetWindowRect(program.updateButton, &frame);
    std::printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  } else if (mode == L"outcomes") {
    OutcomesAreTold(program);
    SessionEnds(program);
  } else if (mode == L"button-exit") {
    WebPageFromBothControls(program);
    ShowAfterMinimise(program);
    KeyboardRound(program);
    TabTo(program, program.exitButton);
    Key(VK_RETURN);
    WaitForExit(program, "Enter on 退出");
  } else {
    Check(false, "a mode: tray-exit, update-button, button-exit or outcomes");
  }
  if (program.process != nullptr) CloseHandle(program.process);
  CoUninitialize();
  std::printf("%d failed\n", failures);
  return failures;
}
