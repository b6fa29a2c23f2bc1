// Stands in for the system's shutdown.exe in the end-to-end test's Wine
// prefix: appends its parameter string (the command line without the
// program's own name) as one UTF-8 line to the file named by
// VELMORA_RECORDER_LOG, and does nothing else.
#include <windows.h>

#include <string>

namespace {

const wchar_t* Parameters(const wchar_t* commandLine) {
  const wchar_t* p = commandLine;
  if (*p == L'"') {
    ++p;
    while (*p != 0 && *p != L'"') ++p;
    if (*p == L'"') ++p;
  } else {
    while (*p != 0 && *p != L' ' && *p != L'\t') ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

}  // namespace

int wmain() {
  wchar_t logPath[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(L"VELMORA_RECORDER_LOG", logPath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;

  std::wstring parameters = Parameters(GetCommandLineW());
  int size = WideCharToMultiByte(CP_UTF8, 0, parameters.c_str(), static_cast<int>(parameters.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string line(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, parameters.c_str(), static_cast<int>(parameters.size()), line.data(), size, nullptr,
                      nullptr);
  line += '\n';

  HANDLE log = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  BOOL ok = WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(log);
  return ok && written == line.size() ? 0 : 4;
}
