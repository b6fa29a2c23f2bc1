// SPDX-License-Identifier: MIT
#include "platform/win32/ProgramWatch.h"

#include <cwchar>

#include "platform/win32/WideText.h"

namespace win32 {

namespace {

constexpr UINT kProgramEnded = WM_APP + 0x31;
constexpr wchar_t kWatchClass[] = L"VelmoraProgramWatch";

// The system's text for an error code, without its line end; empty when it
// has none.
os::String ErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  os::String text;
  if (length != 0 && buffer != nullptr) text = FromWide(buffer, length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) text.pop_back();
  return text;
}

}  // namespace

struct ProgramWatch::Waiting {
  HWND window = nullptr;
  UINT_PTR id = 0;
  HANDLE process = nullptr;
  HANDLE wait = nullptr;
  os::String program;
  os::ProgramFinished finished;

  ~Waiting() {
    // INVALID_HANDLE_VALUE: returns once a callback under way has returned,
    // so the pool never touches a freed record.
    if (wait != nullptr) UnregisterWaitEx(wait, INVALID_HANDLE_VALUE);
    if (process != nullptr) CloseHandle(process);
  }
};

void ProgramWatch::WaitingDeleter::operator()(Waiting* waiting) const { delete waiting; }

os::ProgramOutcome OutcomeOfExitCode(const os::String& program, DWORD code) {
  if (code == 0) return {os::ProgramOutcome::Kind::kDone, {}};
  wchar_t number[16];
  std::swprintf(number, 16, L"%lu", static_cast<unsigned long>(code));
  os::String reason = program + u" 以代码 " + FromWide(std::wstring(number));
  const os::String text = ErrorText(code);
  reason += text.empty() ? os::String(u" 结束。") : u" 结束：" + text;
  return {os::ProgramOutcome::Kind::kFailed, reason};
}

ProgramWatch::~ProgramWatch() { waiting_.clear(); }

bool ProgramWatch::Watch(HANDLE process, const os::String& program, os::ProgramFinished finished) {
  std::unique_ptr<Waiting, WaitingDeleter> waiting(new Waiting);
  waiting->process = process;
  if (window_ == nullptr) {
    window_ = std::make_unique<HelperWindow>(
        kWatchClass, L"", 0,
        [this](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
          if (message != kProgramEnded) return std::nullopt;
          Finish(static_cast<UINT_PTR>(wParam));
          return 0;
        },
        HelperWindow::Kind::MessageOnly);
  }
  waiting->window = window_->Get();
  waiting->id = next_++;
  waiting->program = program;
  waiting->finished = std::move(finished);
  if (!RegisterWaitForSingleObject(&waiting->wait, process, Ended, waiting.get(), INFINITE,
                                   WT_EXECUTEONLYONCE)) {
    waiting->wait = nullptr;
    return false;
  }
  const UINT_PTR id = waiting->id;
  waiting_[id] = std::move(waiting);
  return true;
}

void CALLBACK ProgramWatch::Ended(void* context, BOOLEAN) {
  // On a pool thread: only the message is sent from here.
  const auto* waiting = static_cast<const Waiting*>(context);
  PostMessageW(waiting->window, kProgramEnded, waiting->id, 0);
}

void ProgramWatch::Finish(UINT_PTR id) {
  auto found = waiting_.find(id);
  if (found == waiting_.end()) return;
  std::unique_ptr<Waiting, WaitingDeleter> waiting = std::move(found->second);
  waiting_.erase(found);
  DWORD code = 0;
  os::ProgramOutcome outcome;
  if (GetExitCodeProcess(waiting->process, &code)) {
    outcome = OutcomeOfExitCode(waiting->program, code);
  } else {
    outcome = {os::ProgramOutcome::Kind::kFailed, waiting->program + u" 的结果无法读取。"};
  }
  os::ProgramFinished finished = std::move(waiting->finished);
  waiting.reset();
  if (finished) finished(outcome);
}

}  // namespace win32
