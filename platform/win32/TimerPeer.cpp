// SPDX-License-Identifier: MIT
// The timer's peer: a window timer (SetTimer) on a message-only window of its own,
// running only while the timer is enabled. Enabling starts a fresh interval.
#include "controls/Timer.h"
#include "platform/win32/Platform.h"
#include "platform/win32/Window.h"

namespace win32 {

namespace {

class TimerPeer : public controls::ComponentPeer {
 public:
  static constexpr UINT_PTR kTimerId = 1;

  explicit TimerPeer(controls::Timer& timer)
      : timer_(timer),
        window_(
            kTimerClass, L"", WS_POPUP, [this](UINT message, WPARAM wParam, LPARAM) { return OnMessage(message, wParam); },
            HelperWindow::Kind::MessageOnly) {
    Restart();
  }
  ~TimerPeer() override { KillTimer(window_.Get(), kTimerId); }

  void Changed(controls::Property property) override {
    if (property == controls::Property::TimerState) Restart();
  }
  os::WindowHandle Handle() const override { return reinterpret_cast<os::WindowHandle>(window_.Get()); }

 private:
  void Restart() {
    KillTimer(window_.Get(), kTimerId);
    if (timer_.Enabled()) SetTimer(window_.Get(), kTimerId, static_cast<UINT>(timer_.Interval()), nullptr);
  }
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam) {
    if (message != WM_TIMER || wParam != kTimerId) return std::nullopt;
    timer_.Deliver();
    return 0;
  }

  controls::Timer& timer_;
  HelperWindow window_;
};

}  // namespace

controls::Platform::PeerPointer Win32Platform::CreateTimerPeer(controls::Timer& timer) {
  return std::make_unique<TimerPeer>(timer);
}

}  // namespace win32
