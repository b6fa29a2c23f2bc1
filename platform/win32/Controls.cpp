// SPDX-License-Identifier: MIT
// Peers of the simple controls: buttons, labels, edit fields, spin edits
// and the drop-down list.
#include "platform/win32/WindowsApi.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Label.h"
#include "controls/SpinEdit.h"
#include "platform/win32/ControlPeer.h"
#include "platform/win32/Handles.h"
#include "platform/win32/HotTracking.h"
#include "platform/win32/Painting.h"
#include "platform/win32/Platform.h"
#include "platform/win32/PushButton.h"
#include "platform/win32/Subclass.h"
#include "platform/win32/WideText.h"

namespace win32 {

namespace {

text::String WindowText(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
  int copied = GetWindowTextW(window, buffer.data(), length + 1);
  return FromWide(buffer.data(), static_cast<std::size_t>(copied));
}

HBRUSH EditColours(HDC dc) {
  const StyleColours& theme = CurrentStyleColours();
  if (!theme.Applied()) return nullptr;
  return PaintWith(dc, theme.Edit());
}

// Whether the peers made now draw their parts in a style's colours. The
// style is applied before the window is made; without one every control
// stays exactly the system's own.
bool Styled() { return CurrentStyleColours().Applied(); }
const Palette& Colours() { return CurrentStyleColours().Colours(); }

class ButtonPeer : public ControlPeer {
 public:
  ButtonPeer(controls::Button& button, FormPeer& form)
      : ControlPeer(button, form), button_(button), styled_(Styled()) {
    // Unstyled, the native push button carries the default style itself.
    // Styled, the button is drawn by us (owner draw) and answers the dialog
    // manager and readers as the native one would (StyledPushButton): either way
    // the system knows which button Enter presses, and Enter on a focused
    // button presses that one.
    DWORD kind = styled_ ? BS_OWNERDRAW : button.AnswersEnter() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    CreateControl(L"BUTTON", kind | BS_NOTIFY | WS_TABSTOP, 0, button.Caption());
    if (styled_) {
      pushButton_ = std::make_unique<StyledPushButton>(Window(), [this] { return button_.AnswersEnter(); });
    }
  }
  bool DrawItem(const DRAWITEMSTRUCT& item) override {
    if (!styled_) return false;
    pushButton_->Draw(item, Wide(button_.Caption()), form_.FontFor(button_.EffectiveFont()), Colours());
    return true;
  }
  void Changed(controls::Property property) override {
    if (property == controls::Property::Caption) {
      SetWindowTextW(Window(), Wide(button_.Caption()).c_str());
      // The caption is the button's name; a screen reader hears the new one.
      NotifyNameChanged(Window());
    } else if (property == controls::Property::Default) {
      // The native button redraws its ring itself; ours is drawn anew.
      if (!styled_) {
        SendMessageW(Window(), BM_SETSTYLE, button_.AnswersEnter() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
      } else {
        InvalidateRect(Window(), nullptr, FALSE);
      }
      NotifyStateChanged(Window());
    } else {
      ControlPeer::Changed(property);
    }
  }
  IAccPropServer* AccessibleStateServer() const override {
    return pushButton_ ? pushButton_->StateServer() : nullptr;
  }
  void Command(WORD code) override {
    if (code == BN_CLICKED) button_.Click();
    if (code == BN_SETFOCUS) ReportFocus();
  }

 private:
  controls::Button& button_;
  bool styled_;
  std::unique_ptr<StyledPushButton> pushButton_;
};

class LabelPeer : public ControlPeer {
 public:
  LabelPeer(controls::Label& label, FormPeer& form) : ControlPeer(label, form), label_(label) {
    // An auto-sized label is as wide as its caption: it must not wrap.
    DWORD left = label.AutoSize() ? SS_LEFTNOWORDWRAP : SS_LEFT;
    DWORD alignment = label.TextAlignment() == controls::Alignment::Center  ? SS_CENTER
                      : label.TextAlignment() == controls::Alignment::Right ? SS_RIGHT
                                                                            : left;
    CreateControl(L"STATIC", alignment | SS_NOPREFIX, 0, label.Caption());
    if (alignment == left) {
      // The caption stays the label's text (what readers read); its words
      // are drawn where the description's spaces put them.
      spacedPainting_ = std::make_unique<Subclass>(Window(), [this](UINT message, WPARAM wParam, LPARAM) {
        return PaintInstead(Window(), message, wParam, [this](HDC dc) { PaintSpacedCaption(dc); });
      });
    }
    FitToCaption();
    // A label the keyboard stops at (for a screen reader to read it) tells
    // the form when it has the focus, as a static text does not.
    if (label.ReadingStop()) {
      focusWatch_ = std::make_unique<Subclass>(Window(), [this](UINT message, WPARAM, LPARAM) {
        if (message == WM_SETFOCUS) ReportFocus();
        return std::optional<LRESULT>();
      });
    }
  }
  void Changed(controls::Property property) override {
    if (property == controls::Property::Caption) {
      SetWindowTextW(Window(), Wide(label_.Caption()).c_str());
      FitToCaption();
      // A named label's name changes with it, and says so itself.
      if (label_.AccessibleName().empty()) NotifyNameChanged(Window());
    } else {
      ControlPeer::Changed(property);
    }
  }
  HBRUSH ControlColour(HDC dc) override {
    HBRUSH brush = PaintWith(dc, CurrentStyleColours().Window());
    if (std::optional<controls::BgrColour> own = label_.EffectiveFont().color) SetTextColor(dc, FromBgr(*own));
    SetBkMode(dc, TRANSPARENT);
    return brush;
  }

 private:
  // The label's own rule, with the caption measured in the label's font.
  // A label that keeps its described size needs no measuring, and a place
  // that did not change is not set again: the countdown's display gets a
  // new caption every second.
  void FitToCaption() {
    const Scale& scale = form_.Scaling();
    const controls::Bounds& described = label_.BoundsRect();
    controls::Bounds placed{scale(described.left), scale(described.top), scale(described.width),
                            scale(described.height)};
    controls::Bounds fitted = label_.AutoSize() ? label_.FitToText(placed, MeasureCaption()) : placed;
    if (shownAt_ && SamePlace(*shownAt_, fitted)) return;
    MoveWindow(Window(), fitted.left, fitted.top, fitted.width, fitted.height, TRUE);
    shownAt_ = fitted;
  }
  static bool SamePlace(const controls::Bounds& a, const controls::Bounds& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
  }
  // A caption laid out in words: each word (a run without spaces) starts
  // where the caption before it ends at the description's own size, scaled.
  // Spaces align the words only at that size: a space is half a Chinese
  // glyph there, and at another size both are rounded to whole pixels apart.
  struct Word {
    int left;
    std::wstring text;
  };
  struct SpacedCaption {
    std::vector<Word> words;
    controls::TextExtent extent;
  };
  SpacedCaption LayOutCaption() const {
    const std::wstring caption = Wide(label_.Caption());
    const controls::Font& font = label_.EffectiveFont();
    WindowDc dc(Window());
    SelectedObject selected(dc.Get(), form_.DesignFontFor(font));
    auto designWidth = [&](std::size_t length) {
      SIZE extent{};
      GetTextExtentPoint32W(dc.Get(), caption.c_str(), static_cast<int>(length), &extent);
      return static_cast<int>(extent.cx);
    };
    SpacedCaption laidOut;
    std::size_t start = 0;
    std::size_t lastStart = 0;
    while (start < caption.size()) {
      std::size_t end = caption.find(L' ', start);
      if (end == std::wstring::npos) end = caption.size();
      if (end > start) {
        laidOut.words.push_back({form_.Scaling()(designWidth(start)), caption.substr(start, end - start)});
        lastStart = start;
      }
      start = end + 1;
    }
    const int designCaptionWidth = designWidth(caption.size());
    selected.Select(form_.FontFor(font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    int width = form_.Scaling()(designCaptionWidth);
    if (!laidOut.words.empty()) {
      // The last word, and any spaces after it, end where they end in the
      // font as shown: never cut off by the rounding of the scale.
      const std::wstring tail = caption.substr(lastStart);
      SIZE extent{};
      GetTextExtentPoint32W(dc.Get(), tail.c_str(), static_cast<int>(tail.size()), &extent);
      width = std::max(width, laidOut.words.back().left + static_cast<int>(extent.cx));
    }
    // An empty caption is still one line tall.
    laidOut.extent = {width, static_cast<int>(metrics.tmHeight)};
    return laidOut;
  }
  void PaintSpacedCaption(HDC dc) {
    RECT client;
    GetClientRect(Window(), &client);
    FillRect(dc, &client, ControlColour(dc));
    SetBkMode(dc, TRANSPARENT);
    SelectedObject selected(dc, form_.FontFor(label_.EffectiveFont()));
    for (const Word& word : LayOutCaption().words) {
      TextOutW(dc, word.left, 0, word.text.c_str(), static_cast<int>(word.text.size()));
    }
  }
  controls::TextExtent MeasureCaption() const {
    if (spacedPainting_) return LayOutCaption().extent;
    std::wstring caption = Wide(label_.Caption());
    WindowDc dc(Window());
    SelectedObject selected(dc.Get(), form_.FontFor(label_.EffectiveFont()));
    SIZE extent{};
    GetTextExtentPoint32W(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    // An empty caption is still one line tall.
    return {static_cast<int>(extent.cx), static_cast<int>(std::max(extent.cy, metrics.tmHeight))};
  }

  controls::Label& label_;
  std::unique_ptr<Subclass> spacedPainting_;
  std::unique_ptr<Subclass> focusWatch_;
  // Where the label was last put, in the parent's pixels.
  std::optional<controls::Bounds> shownAt_;
};

class EditPeer : public ControlPeer {
 public:
  EditPeer(controls::Edit& edit, FormPeer& form) : ControlPeer(edit, form), edit_(edit) {
    CreateControl(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, edit.Text());
    if (Styled()) {
      edge_ = std::make_unique<Subclass>(Window(), [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return StyledMessage(message, wParam, lParam);
      });
    }
  }
  void Changed(controls::Property property) override {
    if (property == controls::Property::Text) {
      WithChangeEventsSuppressed(changeEventsSuppressed_, [&] { SetWindowTextW(Window(), Wide(edit_.Text()).c_str()); });
    } else {
      ControlPeer::Changed(property);
    }
  }
  void Command(WORD code) override {
    if (code == EN_CHANGE && !changeEventsSuppressed_) edit_.TextTyped(WindowText(Window()));
    if (code == EN_SETFOCUS) ReportFocus();
  }
  HBRUSH ControlColour(HDC dc) override { return EditColours(dc); }

 private:
  std::optional<LRESULT> StyledMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_NCPAINT:
        // The sunken edge is the field's non-client area: drawn over in the
        // style's border colour after the field drew its own.
        edge_->Default(message, wParam, lParam);
        PaintFieldEdge(Window(), Colours());
        return 0;
      case WM_PAINT: {
        // The field draws its selection in the system's colours; the
        // style's highlight goes over it.
        {
          PaintDc dc(Window(), reinterpret_cast<HDC>(wParam));
          edge_->Default(WM_PAINT, reinterpret_cast<WPARAM>(dc.Get()), 0);
          PaintFieldSelection(Window(), dc.Get(), Colours());
        }
        paintedSelection_ = Selection();
        return 0;
      }
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_MOUSEMOVE:
      case WM_LBUTTONUP:
      case WM_KEYDOWN:
      case WM_CHAR:
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case EM_SETSEL: {
        // Where the field draws a new selection at once, without a paint,
        // it is painted again in the style's colours.
        LRESULT result = edge_->Default(message, wParam, lParam);
        if (Selection() != paintedSelection_ || message == WM_SETFOCUS || message == WM_KILLFOCUS) {
          InvalidateRect(Window(), nullptr, FALSE);
        }
        return result;
      }
      default:
        return std::nullopt;
    }
  }
  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  controls::Edit& edit_;
  std::unique_ptr<Subclass> edge_;
  std::pair<DWORD, DWORD> paintedSelection_{0, 0};
};

// An edit field with an up-down control beside it. The up-down knows the
// field's range and its value, and reads the field as its position
// (UDS_SETBUDDYINT, for whoever asks it); it is only ever told a position
// that is the field's own text, so it never writes into the field, and typed
// text stays as typed until the spin edit itself brings it into range. Its
// arrows (and the arrow keys in the field) step the spin edit.
class SpinEditPeer : public EditPeer {
 public:
  SpinEditPeer(controls::SpinEdit& spinEdit, FormPeer& form) : EditPeer(spinEdit, form), spinEdit_(spinEdit) {
    DWORD style = WS_CHILD | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK | UDS_SETBUDDYINT;
    if (spinEdit.Visible()) style |= WS_VISIBLE;
    upDown_.reset(Created(CreateWindowExW(0, UPDOWN_CLASSW, L"", style, 0, 0, 0, 0, ParentWindow(),
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(form.NextControlId())),
                                          ProgramInstance(), nullptr)));
    Route(upDown_.get());
    if (Styled()) {
      HWND upDown = upDown_.get();
      hotArrow_ = std::make_unique<HotPart>(upDown, [upDown](POINT at) {
        int arrow = ArrowAt(upDown, at);
        return arrow != 0 ? arrow : HotPart::kNone;
      });
      arrows_ = std::make_unique<Subclass>(upDown_.get(), [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return ArrowsMessage(message, wParam, lParam);
      });
    }
    SendMessageW(upDown_.get(), UDM_SETRANGE32, static_cast<WPARAM>(spinEdit.MinValue()),
                 static_cast<LPARAM>(spinEdit.MaxValue()));
    SendMessageW(upDown_.get(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Window()), 0);
    WidenArrows();
    ShowPosition();
  }
  void Changed(controls::Property property) override {
    EditPeer::Changed(property);
    if (property == controls::Property::Text) ShowPosition();
    if (property == controls::Property::Visible) ShowWindow(upDown_.get(), spinEdit_.Visible() ? SW_SHOWNA : SW_HIDE);
    if (property == controls::Property::Enabled) EnableWindow(upDown_.get(), spinEdit_.Enabled() ? TRUE : FALSE);
  }
  LRESULT Notify(const NMHDR& header) override {
    if (header.hwndFrom != upDown_.get() || header.code != UDN_DELTAPOS) return 0;
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    if (change.iDelta > 0) spinEdit_.StepUp();
    if (change.iDelta < 0) spinEdit_.StepDown();
    return TRUE;  // the step set the field, and with it the position
  }

 private:
  // The field's value as the up-down's position, when the field's text is
  // a value in range (what code sets always is).
  void ShowPosition() {
    std::optional<std::int32_t> value = controls::ParseInt32(spinEdit_.Text());
    if (!value || *value < spinEdit_.MinValue() || *value > spinEdit_.MaxValue()) return;
    WithChangeEventsSuppressed(changeEventsSuppressed_,
                               [&] { SendMessageW(upDown_.get(), UDM_SETPOS32, 0, static_cast<LPARAM>(*value)); });
  }
  // Styled, the arrows are drawn by us; the arrow held down is drawn pressed.
  // The up-down sizes itself in pixels of its own, whatever the DPI: it is
  // made at least as wide as at the description's size, scaled, and the
  // field gives up the room.
  void WidenArrows() {
    constexpr int kDesignArrowsWidth = 16;
    HWND parent = ParentWindow();
    RECT arrows;
    RECT field;
    GetWindowRect(upDown_.get(), &arrows);
    GetWindowRect(Window(), &field);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&arrows), 2);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&field), 2);
    const int wanted = form_.Scaling()(kDesignArrowsWidth);
    const int grow = wanted - static_cast<int>(arrows.right - arrows.left);
    if (grow <= 0) return;
    MoveWindow(Window(), field.left, field.top, field.right - field.left - grow, field.bottom - field.top, TRUE);
    MoveWindow(upDown_.get(), arrows.left - grow, arrows.top, wanted, arrows.bottom - arrows.top, TRUE);
  }
  // +1 for the up arrow, -1 for the down arrow, 0 for neither.
  static int ArrowAt(HWND upDown, POINT at) {
    RECT client;
    GetClientRect(upDown, &client);
    if (!PtInRect(&client, at)) return 0;
    return at.y < client.bottom / 2 ? 1 : -1;
  }
  std::optional<LRESULT> ArrowsMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND upDown = upDown_.get();
    hotArrow_->See(message, wParam, lParam);
    if (message == WM_LBUTTONDOWN && IsWindowEnabled(upDown)) {
      pressedArrow_ = ArrowAt(upDown, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      InvalidateRect(upDown, nullptr, FALSE);
    } else if ((message == WM_LBUTTONUP || message == WM_CANCELMODE) && pressedArrow_ != 0) {
      pressedArrow_ = 0;
      InvalidateRect(upDown, nullptr, FALSE);
    }
    const int hot = hotArrow_->Part() == HotPart::kNone ? 0 : hotArrow_->Part();
    return PaintInstead(upDown, message, wParam,
                        [&](HDC dc) { PaintUpDown(upDown, dc, Colours(), pressedArrow_, hot); });
  }

  controls::SpinEdit& spinEdit_;
  UniqueWindow upDown_;
  std::unique_ptr<HotPart> hotArrow_;
  std::unique_ptr<Subclass> arrows_;
  int pressedArrow_ = 0;
};

class ComboBoxPeer : public ControlPeer {
 public:
  // Room for the dropped list below the field.
  static constexpr int kListHeight = 160;

  ComboBoxPeer(controls::ComboBox& comboBox, FormPeer& form)
      : ControlPeer(comboBox, form), comboBox_(comboBox), styled_(Styled()) {
    int fieldHeight = comboBox.BoundsRect().height;
    // Styled, the items (the closed face's and the open list's) are drawn by
    // us; the list still holds its strings, for the keyboard and readers.
    // The list is made as tall as its items when it opens; trimmed to whole
    // items at every resize of the field as well, the hidden list (a window
    // of its own on the desktop) was moved to and fro while the form was
    // laid out, each move asking for the monitors.
    DWORD style = CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP |
                  (styled_ ? CBS_OWNERDRAWFIXED | CBS_HASSTRINGS : 0);
    CreateControl(L"COMBOBOX", style, 0, u"", fieldHeight + kListHeight);
    if (styled_) PaintInStyle();
    FitFieldHeight(form.Scaling()(fieldHeight));
    FillItems();
  }
  bool DrawItem(const DRAWITEMSTRUCT& item) override {
    if (!styled_) return false;
    std::wstring text;
    if (item.itemID != static_cast<UINT>(-1)) {
      auto length = SendMessageW(Window(), CB_GETLBTEXTLEN, item.itemID, 0);
      if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        SendMessageW(Window(), CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
      }
    }
    DrawListItem(item, text, form_.FontFor(comboBox_.EffectiveFont()), Colours());
    return true;
  }
  void Changed(controls::Property property) override {
    if (property == controls::Property::Items) {
      FillItems();
    } else if (property == controls::Property::ItemIndex) {
      // CB_SETCURSEL sends no notification of its own.
      SendMessageW(Window(), CB_SETCURSEL, static_cast<WPARAM>(comboBox_.ItemIndex()), 0);
      NotifyValueChanged(Window());
    } else {
      ControlPeer::Changed(property);
    }
  }
  void Command(WORD code) override {
    if (code == CBN_SELCHANGE) {
      comboBox_.Choose(static_cast<int>(SendMessageW(Window(), CB_GETCURSEL, 0, 0)));
      // The list's value is its action: a screen reader says the new one.
      NotifyValueChanged(Window());
    }
    if (code == CBN_SETFOCUS) ReportFocus();
  }
  HBRUSH ControlColour(HDC dc) override { return EditColours(dc); }

 private:
  void FillItems() {
    SendMessageW(Window(), CB_RESETCONTENT, 0, 0);
    for (const text::String& item : comboBox_.Items()) {
      SendMessageW(Window(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    SendMessageW(Window(), CB_SETCURSEL, static_cast<WPARAM>(comboBox_.ItemIndex()), 0);
  }
  void PaintInStyle() {
    // The open list's items are as tall as the font needs.
    TEXTMETRICW metrics{};
    {
      WindowDc dc(Window());
      SelectedObject selected(dc.Get(), form_.FontFor(comboBox_.EffectiveFont()));
      GetTextMetricsW(dc.Get(), &metrics);
    }
    SendMessageW(Window(), CB_SETITEMHEIGHT, 0, metrics.tmHeight + 2);
    // The frame and the arrow button: over what the control drew.
    // The arrow button lights up while the mouse is over the list's field.
    hot_ = std::make_unique<HotPart>(Window(), [](POINT) { return 1; });
    face_ = std::make_unique<Subclass>(Window(), [this](UINT message, WPARAM wParam, LPARAM lParam) {
      hot_->See(message, wParam, lParam);
      if (message != WM_PAINT) return std::optional<LRESULT>();
      PaintDc target(Window(), reinterpret_cast<HDC>(wParam));
      face_->Default(WM_PAINT, reinterpret_cast<WPARAM>(target.Get()), 0);
      PaintDropDownFrame(Window(), target.Get(), Colours(), hot_->Part() != HotPart::kNone);
      return std::optional<LRESULT>(0);
    });
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(Window(), &info) && info.hwndList != nullptr) {
      HWND list = info.hwndList;
      listBorder_ = std::make_unique<Subclass>(list, [this, list](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_NCPAINT) return std::optional<LRESULT>();
        listBorder_->Default(message, wParam, lParam);
        PaintListBorder(list, Colours());
        return std::optional<LRESULT>(0);
      });
    }
  }
  // Makes the closed list as tall as described, whatever its font.
  void FitFieldHeight(int wanted) {
    RECT frame;
    GetWindowRect(Window(), &frame);
    int field = static_cast<int>(SendMessageW(Window(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    int adjusted = field + wanted - (frame.bottom - frame.top);
    if (adjusted > 0) SendMessageW(Window(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), adjusted);
  }

  controls::ComboBox& comboBox_;
  bool styled_;
  std::unique_ptr<HotPart> hot_;
  std::unique_ptr<Subclass> face_;
  std::unique_ptr<Subclass> listBorder_;
};

}  // namespace

controls::Platform::PeerPointer Win32Platform::CreateButtonPeer(controls::Button& button) {
  return std::make_unique<ButtonPeer>(button, FormPeerOf(button));
}
controls::Platform::PeerPointer Win32Platform::CreateLabelPeer(controls::Label& label) {
  return std::make_unique<LabelPeer>(label, FormPeerOf(label));
}
controls::Platform::PeerPointer Win32Platform::CreateEditPeer(controls::Edit& edit) {
  return std::make_unique<EditPeer>(edit, FormPeerOf(edit));
}
controls::Platform::PeerPointer Win32Platform::CreateSpinEditPeer(controls::SpinEdit& spinEdit) {
  return std::make_unique<SpinEditPeer>(spinEdit, FormPeerOf(spinEdit));
}
controls::Platform::PeerPointer Win32Platform::CreateComboBoxPeer(controls::ComboBox& comboBox) {
  return std::make_unique<ComboBoxPeer>(comboBox, FormPeerOf(comboBox));
}

}  // namespace win32
