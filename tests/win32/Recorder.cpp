// SPDX-License-Identifier: MIT
// Stands in for a program that Velmora.exe has started in the end-to-end
// test's Wine prefix (the system's shutdown.exe, the browser): appends one
// UTF-8 line to the file named by the environment variable RECORDER_LOG (set
// at build time, one per stand-in), and does nothing else. The line is the
// file name of the process that started it, a space, and its parameter
// string (the command line without the program's own name). It ends with
// the status in the file VELMORA_RECORDER_STATUS_FILE names, or else in
// VELMORA_RECORDER_STATUS, 0 when neither is set.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdlib>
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

// The file name of the process that started this one; "?" when it is gone.
std::wstring StarterName() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return L"?";
  DWORD self = GetCurrentProcessId();
  DWORD starter = 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == self) starter = entry.th32ParentProcessID;
  }
  std::wstring name = L"?";
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && starter != 0; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == starter) name = entry.szExeFile;
  }
  CloseHandle(snapshot);
  return name;
}

}  // namespace

int wmain() {
  wchar_t logPath[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(RECORDER_LOG, logPath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;

  std::wstring record = StarterName() + L" " + Parameters(GetCommandLineW());
  int size =
      WideCharToMultiByte(CP_UTF8, 0, record.c_str(), static_cast<int>(record.size()), nullptr, 0, nullptr, nullptr);
  std::string line(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, record.c_str(), static_cast<int>(record.size()), line.data(), size, nullptr,
                      nullptr);
  line += '\n';

  HANDLE log = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  BOOL ok = WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(log);
  if (!ok || written != line.size()) return 4;
  // A test that runs one program through several outcomes writes the next
  // status into the file VELMORA_RECORDER_STATUS_FILE names.
  wchar_t statusPath[MAX_PATH];
  length = GetEnvironmentVariableW(L"VELMORA_RECORDER_STATUS_FILE", statusPath, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    HANDLE file = CreateFileW(statusPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      char digits[16] = {};
      DWORD read = 0;
      ReadFile(file, digits, sizeof digits - 1, &read, nullptr);
      CloseHandle(file);
      return atoi(digits);
    }
  }
  wchar_t status[16] = {};
  length = GetEnvironmentVariableW(L"VELMORA_RECORDER_STATUS", status, 16);
  return length > 0 && length < 16 ? _wtoi(status) : 0;
}
