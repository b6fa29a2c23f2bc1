// SPDX-License-Identifier: MIT
#pragma once
// Waits for programs started by the shell to end, off the window's thread:
// the system's thread pool waits on each process handle and posts a message
// back, and the window's thread reads the exit code and tells the caller.
#include "platform/win32/WindowsApi.h"

#include <map>
#include <memory>

#include "os/OperatingSystem.h"
#include "platform/win32/Window.h"

namespace win32 {

class ProgramWatch {
 public:
  ProgramWatch() = default;
  // Stops every wait; callers still waiting are not told.
  ~ProgramWatch();
  ProgramWatch(const ProgramWatch&) = delete;
  ProgramWatch& operator=(const ProgramWatch&) = delete;

  // Takes over the process handle; finished is called once the process has
  // ended, from the message loop. False (the handle closed, nobody told)
  // when no wait could be set up.
  bool Watch(HANDLE process, const os::String& program, os::ProgramFinished finished);

 private:
  struct Waiting;
  struct WaitingDeleter {
    void operator()(Waiting* waiting) const;
  };
  static void CALLBACK Ended(void* context, BOOLEAN timedOut);
  void Finish(UINT_PTR id);

  std::unique_ptr<HelperWindow> window_;
  std::map<UINT_PTR, std::unique_ptr<Waiting, WaitingDeleter>> waiting_;
  UINT_PTR next_ = 1;
};

// The outcome of a shutdown-tool process that exited with code: done for 0,
// otherwise a failure naming the code and the system's words for it.
os::ProgramOutcome OutcomeOfExitCode(const os::String& program, DWORD code);

}  // namespace win32
