// SPDX-License-Identifier: MIT
// The tray icon's peer: a notification-area icon (Shell_NotifyIconW) with the
// hint as tooltip, answered by a hidden window of its own.
#include "platform/win32/WindowsApi.h"

#include <algorithm>

#include "controls/Menu.h"
#include "platform/win32/FormPeer.h"
#include "platform/win32/TrayIconPeer.h"
#include "platform/win32/WideText.h"

namespace win32 {

namespace {

constexpr UINT kIconId = 1;
constexpr UINT kFirstMenuCommand = 1;

// Owns a popup menu.
class MenuHandle {
 public:
  MenuHandle() : menu_(CreatePopupMenu()) {}
  ~MenuHandle() { DestroyMenu(menu_); }
  MenuHandle(const MenuHandle&) = delete;
  MenuHandle& operator=(const MenuHandle&) = delete;
  HMENU Get() const { return menu_; }

 private:
  HMENU menu_;
};

class TrayIconPeer : public controls::ComponentPeer {
 public:
  explicit TrayIconPeer(controls::TrayIcon& trayIcon)
      : trayIcon_(trayIcon),
        taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
        window_(kTrayIconClass, L"", WS_POPUP,
                [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); }) {
    if (trayIcon.Visible()) Update();
  }
  ~TrayIconPeer() override { Remove(); }

  void Changed(controls::Property property) override {
    if (property == controls::Property::Icon) icon_.reset();
    if (property == controls::Property::Hint || property == controls::Property::Icon ||
        property == controls::Property::Visible) {
      Update();
    }
  }
  os::WindowHandle Handle() const override { return reinterpret_cast<os::WindowHandle>(window_.Get()); }

 private:
  NOTIFYICONDATAW IconData() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_.Get();
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallbackMessage;
    if (!icon_ && !trayIcon_.IconImage().resourceName.empty()) {
      icon_.reset(static_cast<HICON>(LoadImageW(ProgramInstance(), Wide(trayIcon_.IconImage().resourceName).c_str(),
                                                IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), 0)));
    }
    data.hIcon = icon_.get();
    std::wstring tip = Wide(trayIcon_.Hint()).substr(0, std::size(data.szTip) - 1);
    std::copy(tip.begin(), tip.end(), data.szTip);
    return data;
  }

  void Update() {
    if (!trayIcon_.Visible()) {
      Remove();
      return;
    }
    NOTIFYICONDATAW data = IconData();
    if (added_) {
      Shell_NotifyIconW(NIM_MODIFY, &data);
    } else {
      // Without a notification area the icon is simply not there; a later
      // "TaskbarCreated" adds it.
      added_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    }
  }

  void Remove() {
    if (!added_) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_.Get();
    data.uID = kIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
  }

  void ShowMenu() {
    controls::PopupMenu* menu = trayIcon_.Menu();
    if (menu == nullptr) return;
    MenuHandle popup;
    UINT command = kFirstMenuCommand;
    for (controls::MenuItem* item : menu->Items()) {
      AppendMenuW(popup.Get(), MF_STRING, command++, Wide(item->Caption()).c_str());
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu's window must be the foreground window, or the menu does not
    // close when the user clicks elsewhere.
    SetForegroundWindow(window_.Get());
    TrackPopupMenu(popup.Get(), TPM_RIGHTBUTTON | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, 0,
                   window_.Get(), nullptr);
    // A message of its own makes the task switch the foreground change needs
    // happen now, so a second right click shows the menu again.
    PostMessageW(window_.Get(), WM_NULL, 0, 0);
  }

  void ChooseMenuItem(UINT command) {
    controls::PopupMenu* menu = trayIcon_.Menu();
    if (menu == nullptr || command < kFirstMenuCommand) return;
    std::size_t index = command - kFirstMenuCommand;
    if (index < menu->Items().size()) menu->Items()[index]->Click();
  }

  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTrayCallbackMessage) {
      switch (LOWORD(lParam)) {
        case WM_RBUTTONUP:
          ShowMenu();
          break;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
          trayIcon_.DoubleClick();
          break;
        default:
          break;
      }
      return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == 0) {
      ChooseMenuItem(LOWORD(wParam));
      return 0;
    }
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
      // Explorer restarted: its notification area knows no icons any more.
      added_ = false;
      Update();
      return 0;
    }
    return std::nullopt;
  }

  controls::TrayIcon& trayIcon_;
  UINT taskbarCreated_;
  HelperWindow window_;
  UniqueIcon icon_;
  bool added_ = false;
};

}  // namespace

std::unique_ptr<controls::ComponentPeer> CreateTrayIconPeer(controls::TrayIcon& trayIcon) {
  return std::make_unique<TrayIconPeer>(trayIcon);
}

}  // namespace win32
