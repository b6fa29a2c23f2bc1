// SPDX-License-Identifier: MIT
// Peers of the controls that hold others: the group box, the status bar,
// the page control (a tab control with button-style tabs) and its pages.
#include <memory>
#include <vector>

#include "controls/Containers.h"
#include "controls/Kinds.h"
#include "platform/win32/ControlPeer.h"
#include "platform/win32/Handles.h"
#include "platform/win32/HotTracking.h"
#include "platform/win32/Painting.h"
#include "platform/win32/Platform.h"
#include "platform/win32/Subclass.h"
#include "platform/win32/WideText.h"

namespace win32 {

namespace {

// A window of our container class: its children's notifications come to it
// and reach their peers; the dialog manager steps into it with Tab.
constexpr DWORD kContainerExStyle = WS_EX_CONTROLPARENT;
constexpr DWORD kContainerStyle = WS_CLIPCHILDREN;

// Whether the peers made now draw their parts in a style's colours (the
// style is applied before the window is made).
bool Styled() { return CurrentStyleColours().Applied(); }

// A native control whose whole face is drawn by `paint` while styled.
std::unique_ptr<Subclass> PaintedInStyle(HWND window, std::function<void(HWND, HDC, const Palette&)> paint) {
  if (!Styled()) return nullptr;
  return std::make_unique<Subclass>(window, [window, paint = std::move(paint)](UINT message, WPARAM wParam, LPARAM) {
    return PaintInstead(window, message, wParam,
                        [&](HDC dc) { paint(window, dc, CurrentStyleColours().Colours()); });
  });
}

class GroupBoxPeer : public ControlPeer {
 public:
  GroupBoxPeer(controls::GroupBox& groupBox, FormPeer& form) : ControlPeer(groupBox, form), groupBox_(groupBox) {
    CreateControl(kContainerClass, kContainerStyle, kContainerExStyle, u"");
    if (groupBox.FillsParent()) {
      RECT area;
      GetClientRect(ParentWindow(), &area);
      ParentResized(area.right, area.bottom);
    }
  }
  // One that fills its parent takes whatever room the parent has here, not
  // the size the description was drawn with.
  void ParentResized(int width, int height) override {
    if (groupBox_.FillsParent()) MoveWindow(Window(), 0, 0, width, height, TRUE);
  }
  void Paint(HDC dc) override {
    HFONT font = form_.FontFor(groupBox_.EffectiveFont());
    SelectedObject selected(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame;
    GetClientRect(Window(), &frame);
    frame.top += metrics.tmHeight / 2;
    if (CurrentStyleColours().Applied()) {
      PaintGroupFrame(dc, frame, CurrentStyleColours().Colours());
    } else {
      DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    }
    if (!groupBox_.Caption().empty()) {
      PaintWith(dc, CurrentStyleColours().Window());
      SetBkMode(dc, OPAQUE);
      std::wstring caption = L" " + Wide(groupBox_.Caption()) + L" ";
      TextOutW(dc, form_.Scaling()(8), 0, caption.c_str(), static_cast<int>(caption.size()));
    }
  }

 private:
  controls::GroupBox& groupBox_;
};

class StatusBarPeer : public ControlPeer {
 public:
  StatusBarPeer(controls::StatusBar& statusBar, FormPeer& form) : ControlPeer(statusBar, form) {
    // Placed where described, not where the status bar would put itself.
    CreateControl(STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY, 0, u"");
    SendMessageW(Window(), SB_SIMPLE, TRUE, 0);
    painting_ = PaintedInStyle(Window(), PaintStatusBar);
  }

 private:
  std::unique_ptr<Subclass> painting_;
};

class TabSheetPeer;

class PageControlPeer : public ControlPeer {
 public:
  PageControlPeer(controls::PageControl& pageControl, FormPeer& form)
      : ControlPeer(pageControl, form), pageControl_(pageControl) {
    DWORD style = WS_TABSTOP | WS_CLIPCHILDREN |
                  (pageControl.Style() == controls::TabStyle::Buttons ? TCS_BUTTONS : TCS_TABS);
    CreateControl(WC_TABCONTROLW, style, kContainerExStyle, u"");
    // The room around each caption is the control's own pixels otherwise.
    constexpr int kDesignTabPaddingX = 6;
    constexpr int kDesignTabPaddingY = 3;
    TabCtrl_SetPadding(Window(), form.Scaling()(kDesignTabPaddingX), form.Scaling()(kDesignTabPaddingY));
    // Styled, the strip and its tabs are drawn by us, the active tab pressed;
    // the tabs are still the control's, for the keyboard and readers.
    if (Styled()) {
      HWND tabs = Window();
      hotTab_ = std::make_unique<HotPart>(tabs, [tabs](POINT at) {
        TCHITTESTINFO hit{at, 0};
        auto index = static_cast<int>(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        return index >= 0 ? index : HotPart::kNone;
      });
      painting_ = std::make_unique<Subclass>(tabs, [this, tabs](UINT message, WPARAM wParam, LPARAM lParam) {
        hotTab_->See(message, wParam, lParam);
        return PaintInstead(tabs, message, wParam, [&](HDC dc) {
          PaintTabStrip(tabs, dc, CurrentStyleColours().Colours(), hotTab_->Part() != HotPart::kNone ? hotTab_->Part() : -1);
        });
      });
    }
    // Not every tab control tells its parent when it takes the focus (Wine's
    // does not), and the form must know the focus is on the tabs.
    focusWatch_ = std::make_unique<Subclass>(Window(), [this](UINT message, WPARAM, LPARAM) {
      if (message == WM_SETFOCUS) ReportFocus();
      return std::optional<LRESULT>();
    });
  }

  // A page's peer joins the tab strip.
  void AddPage(controls::TabSheet& sheet, TabSheetPeer& peer);
  void RemovePage(const TabSheetPeer& peer);
  void SetTabCaption(const controls::TabSheet& sheet);
  // The area inside the tab strip that pages fill.
  RECT PageArea() const {
    RECT area;
    GetClientRect(Window(), &area);
    TabCtrl_AdjustRect(Window(), FALSE, &area);
    return area;
  }

  void Changed(controls::Property property) override {
    if (property == controls::Property::ActivePage) {
      ShowActivePage();
    } else {
      ControlPeer::Changed(property);
    }
  }
  LRESULT Notify(const NMHDR& header) override {
    if (header.code == TCN_SELCHANGE) {
      int index = TabCtrl_GetCurSel(Window());
      WithChangeEventsSuppressed(changeEventsSuppressed_, [&] { pageControl_.SetActivePage(pageControl_.Page(index)); });
      ShowActivePage();
    } else if (header.code == NM_SETFOCUS) {
      ReportFocus();
    }
    return 0;
  }

 private:
  int IndexOf(const controls::TabSheet& sheet) const {
    std::vector<controls::TabSheet*> pages = pageControl_.Pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i] == &sheet) return static_cast<int>(i);
    }
    return -1;
  }
  void ShowActivePage();
  void LayOutPages();

  controls::PageControl& pageControl_;
  std::vector<std::pair<controls::TabSheet*, TabSheetPeer*>> pages_;
  std::unique_ptr<HotPart> hotTab_;
  std::unique_ptr<Subclass> painting_;
  std::unique_ptr<Subclass> focusWatch_;
};

class TabSheetPeer : public ControlPeer {
 public:
  // `pageControl`: the peer of the page control the page sits on, or none.
  TabSheetPeer(controls::TabSheet& sheet, FormPeer& form, PageControlPeer* pageControl)
      : ControlPeer(sheet, form), sheet_(sheet), pageControl_(pageControl) {
    HWND window = Created(CreateWindowExW(kContainerExStyle, kContainerClass, L"", WS_CHILD | kContainerStyle, 0, 0,
                                          0, 0, ParentWindow(),
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(form.NextControlId())),
                                          ProgramInstance(), nullptr));
    Adopt(window);
    if (pageControl_ != nullptr) pageControl_->AddPage(sheet, *this);
  }
  ~TabSheetPeer() override {
    if (pageControl_ != nullptr) pageControl_->RemovePage(*this);
  }
  void Changed(controls::Property property) override {
    // A page is shown when it is the active one, whatever else it says.
    if (property == controls::Property::Caption && pageControl_ != nullptr) pageControl_->SetTabCaption(sheet_);
  }

 private:
  controls::TabSheet& sheet_;
  PageControlPeer* pageControl_;
};

void PageControlPeer::AddPage(controls::TabSheet& sheet, TabSheetPeer& peer) {
  std::wstring caption = Wide(sheet.Caption());
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = caption.data();
  int index = IndexOf(sheet);
  SendMessageW(Window(), TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  pages_.emplace_back(&sheet, &peer);
  LayOutPages();
  ShowActivePage();
}

void PageControlPeer::RemovePage(const TabSheetPeer& peer) {
  for (auto it = pages_.begin(); it != pages_.end(); ++it) {
    if (it->second == &peer) {
      pages_.erase(it);
      return;
    }
  }
}

void PageControlPeer::SetTabCaption(const controls::TabSheet& sheet) {
  std::wstring caption = Wide(sheet.Caption());
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = caption.data();
  SendMessageW(Window(), TCM_SETITEMW, static_cast<WPARAM>(IndexOf(sheet)), reinterpret_cast<LPARAM>(&item));
  LayOutPages();
}

void PageControlPeer::LayOutPages() {
  RECT area = PageArea();
  for (auto& [sheet, peer] : pages_) {
    MoveWindow(peer->Window(), area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
  }
}

void PageControlPeer::ShowActivePage() {
  controls::TabSheet* activePage = pageControl_.ActivePage();
  if (activePage == nullptr) return;
  int active = IndexOf(*activePage);
  if (active >= 0) TabCtrl_SetCurSel(Window(), active);
  for (auto& [sheet, peer] : pages_) {
    ShowWindow(peer->Window(), sheet == activePage ? SW_SHOWNA : SW_HIDE);
  }
}

}  // namespace

controls::Platform::PeerPointer Win32Platform::CreateGroupBoxPeer(controls::GroupBox& groupBox) {
  return std::make_unique<GroupBoxPeer>(groupBox, FormPeerOf(groupBox));
}
controls::Platform::PeerPointer Win32Platform::CreateStatusBarPeer(controls::StatusBar& statusBar) {
  return std::make_unique<StatusBarPeer>(statusBar, FormPeerOf(statusBar));
}
controls::Platform::PeerPointer Win32Platform::CreatePageControlPeer(controls::PageControl& pageControl) {
  return std::make_unique<PageControlPeer>(pageControl, FormPeerOf(pageControl));
}
controls::Platform::PeerPointer Win32Platform::CreateTabSheetPeer(controls::TabSheet& tabSheet) {
  // Every page control's peer on this platform is made just above.
  auto* pageControl = controls::As<controls::PageControl>(tabSheet.Parent());
  auto* pages = pageControl != nullptr ? static_cast<PageControlPeer*>(pageControl->Peer()) : nullptr;
  return std::make_unique<TabSheetPeer>(tabSheet, FormPeerOf(tabSheet), pages);
}

}  // namespace win32
