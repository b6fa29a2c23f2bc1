// SPDX-License-Identifier: MIT
// The tray icon's peer: a notification-area icon (Shell_NotifyIconW) with the
// hint as tooltip, answered by a hidden window of its own.
#include "platform/win32/WindowsApi.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/Menu.h"
#include "controls/TrayIcon.h"
#include "platform/win32/FormPeer.h"
#include "platform/win32/Handles.h"
#include "platform/win32/NotificationArea.h"
#include "platform/win32/Painting.h"
#include "platform/win32/Platform.h"
#include "platform/win32/Subclass.h"
#include "platform/win32/TrayIconPeer.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Window.h"

namespace win32 {

namespace {

constexpr UINT kIconId = 1;
constexpr UINT kFirstMenuCommand = 1;
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT_PTR kHostCheckTimer = 2;

class TrayIconPeer : public controls::ComponentPeer {
 public:
  TrayIconPeer(controls::TrayIcon& trayIcon, NotificationArea& area)
      : trayIcon_(trayIcon),
        area_(area),
        taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
        window_(kTrayIconClass, L"", WS_POPUP,
                [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); }) {
    // The program runs elevated, and the system drops registered messages
    // from the normal-rights shell to it unless the window lets them in:
    // without this, a restarted shell's "TaskbarCreated" never arrives and
    // the icon (with a window hidden in it) is lost for good.
    if (taskbarCreated_ != 0) area_.allowMessage(window_.Get(), taskbarCreated_);
    retriesLeft_ = area_.retries;
    if (trayIcon.Visible()) Update();
  }
  ~TrayIconPeer() override {
    Remove();
    area_.iconShown = false;
  }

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
      if (!area_.notify(NIM_MODIFY, data)) LoseIcon();
    } else {
      Add(data);
    }
  }

  void SetAdded(bool added) {
    added_ = added;
    area_.iconShown = added;
  }

  // Without a notification area the icon is simply not there: it is offered
  // again a few times (a shell just started may not take it yet), and a
  // later "TaskbarCreated" adds it.
  void Add(NOTIFYICONDATAW& data) {
    SetAdded(area_.notify(NIM_ADD, data));
    if (added_) {
      KillTimer(window_.Get(), kRetryTimer);
      retriesLeft_ = 0;
      SetTimer(window_.Get(), kHostCheckTimer, area_.hostCheckMilliseconds, nullptr);
    } else if (retriesLeft_ > 0) {
      SetTimer(window_.Get(), kRetryTimer, area_.retryMilliseconds, nullptr);
    }
  }

  void Retry() {
    if (retriesLeft_ > 0) --retriesLeft_;
    if (retriesLeft_ == 0 || added_ || !trayIcon_.Visible()) KillTimer(window_.Get(), kRetryTimer);
    if (!added_ && trayIcon_.Visible()) {
      NOTIFYICONDATAW data = IconData();
      Add(data);
    }
  }

  // The icon's host ended: the icon went with it (a new host announces
  // itself with "TaskbarCreated"), and a window hidden in it comes back.
  void LoseIcon() {
    SetAdded(false);
    KillTimer(window_.Get(), kHostCheckTimer);
    trayIcon_.HostLost();
  }

  void Remove() {
    if (!added_) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_.Get();
    data.uID = kIconId;
    area_.notify(NIM_DELETE, data);
    SetAdded(false);
    KillTimer(window_.Get(), kHostCheckTimer);
  }

  void ShowMenu() {
    controls::PopupMenu* menu = trayIcon_.Menu();
    if (menu == nullptr) return;
    UniqueMenu popup(CreatePopupMenu());
    // Styled, the items are drawn by us; each keeps its text, for the
    // keyboard and readers.
    const bool styled = CurrentStyleColours().Applied();
    menuTexts_.clear();
    UINT command = kFirstMenuCommand;
    for (controls::MenuItem* item : menu->Items()) {
      menuTexts_.push_back(Wide(item->Caption()));
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID;
      info.fType = styled ? MFT_OWNERDRAW : MFT_STRING;
      info.wID = command++;
      info.dwTypeData = menuTexts_.back().data();
      InsertMenuItemW(popup.get(), GetMenuItemCount(popup.get()), TRUE, &info);
    }
    if (styled) {
      MENUINFO look{};
      look.cbSize = sizeof look;
      look.fMask = MIM_BACKGROUND;
      look.hbrBack = CurrentStyleColours().Window().brush;
      SetMenuInfo(popup.get(), &look);
      menuFont_ = MenuFont();
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu's window must be the foreground window, or the menu does not
    // close when the user clicks elsewhere.
    SetForegroundWindow(window_.Get());
    TrackPopupMenu(popup.get(), TPM_RIGHTBUTTON | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, cursor.x, cursor.y, 0,
                   window_.Get(), nullptr);
    // A message of its own makes the task switch the foreground change needs
    // happen now, so a second right click shows the menu again.
    PostMessageW(window_.Get(), WM_NULL, 0, 0);
    menuFrame_.reset();
    menuFont_.reset();
  }

  // The menu's window has a frame of the system's colours: once the menu is
  // up (the first time its loop is idle), its frame is drawn in the style's.
  void FrameMenuWindow(HWND menuWindow) {
    if (menuFrame_ || menuWindow == nullptr || !CurrentStyleColours().Applied()) return;
    menuFrame_ = std::make_unique<Subclass>(menuWindow, [this, menuWindow](UINT message, WPARAM wParam, LPARAM lParam) {
      if (message != WM_NCPAINT && message != WM_PAINT) return std::optional<LRESULT>();
      LRESULT result = menuFrame_->Default(message, wParam, lParam);
      PaintMenuFrame(menuWindow, CurrentStyleColours().Colours());
      return std::optional<LRESULT>(result);
    });
    RedrawWindow(menuWindow, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  }

  // The system's menu font, in which the menu is drawn unstyled.
  static UniqueFont MenuFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
    return UniqueFont(CreateFontIndirectW(&metrics.lfMenuFont));
  }

  const std::wstring* MenuText(UINT command) const {
    if (command < kFirstMenuCommand || command - kFirstMenuCommand >= menuTexts_.size()) return nullptr;
    return &menuTexts_[command - kFirstMenuCommand];
  }

  void MeasureMenuItem(MEASUREITEMSTRUCT& item) const {
    const std::wstring* text = MenuText(item.itemID);
    SIZE extent{};
    TEXTMETRICW metrics{};
    {
      WindowDc dc(window_.Get());
      SelectedObject selected(dc.Get(), menuFont_ ? menuFont_.get() : GetStockObject(DEFAULT_GUI_FONT));
      if (text != nullptr) GetTextExtentPoint32W(dc.Get(), text->c_str(), static_cast<int>(text->size()), &extent);
      GetTextMetricsW(dc.Get(), &metrics);
    }
    // Room on both sides as the system's menu leaves it (a check mark's
    // width to the left, half of it to the right).
    const UINT height = static_cast<UINT>(metrics.tmHeight) + static_cast<UINT>(metrics.tmHeight) / 2;
    item.itemHeight = height;
    item.itemWidth = static_cast<UINT>(extent.cx) + height + 8;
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
    if (message == WM_MEASUREITEM && reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlType == ODT_MENU) {
      MeasureMenuItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    }
    if (message == WM_DRAWITEM && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_MENU) {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const std::wstring* text = MenuText(item.itemID);
      DrawMenuItem(item, text != nullptr ? *text : std::wstring(), menuFont_.get(), CurrentStyleColours().Colours());
      return TRUE;
    }
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
      FrameMenuWindow(reinterpret_cast<HWND>(lParam));
      return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == 0) {
      ChooseMenuItem(LOWORD(wParam));
      return 0;
    }
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
      // Explorer restarted: its notification area knows no icons any more.
      SetAdded(false);
      retriesLeft_ = area_.retries;
      Update();
      return 0;
    }
    if (message == WM_TIMER && wParam == kRetryTimer) {
      Retry();
      return 0;
    }
    if (message == WM_TIMER && wParam == kHostCheckTimer) {
      if (added_ && !area_.present()) LoseIcon();
      return 0;
    }
    return std::nullopt;
  }

  controls::TrayIcon& trayIcon_;
  NotificationArea& area_;
  UINT taskbarCreated_;
  HelperWindow window_;
  UniqueIcon icon_;
  // While the menu is open: its items' texts and, styled, its font.
  std::vector<std::wstring> menuTexts_;
  UniqueFont menuFont_;
  std::unique_ptr<Subclass> menuFrame_;
  bool added_ = false;
  int retriesLeft_ = area_.retries;
};

}  // namespace

controls::Platform::PeerPointer Win32Platform::CreateTrayIconPeer(controls::TrayIcon& trayIcon) {
  return std::make_unique<TrayIconPeer>(trayIcon, notificationArea_);
}

}  // namespace win32
