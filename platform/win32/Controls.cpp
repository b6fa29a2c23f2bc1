// Peers of the simple controls: buttons, labels, edit fields, spin edits
// and the drop-down list.
#include "platform/win32/WindowsApi.h"

#include <vector>

#include "platform/win32/ControlPeer.h"
#include "platform/win32/Controls.h"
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

class ButtonPeer : public ControlPeer {
 public:
  ButtonPeer(controls::Button& button, FormPeer& form) : ControlPeer(button, form), button_(button) {
    DWORD kind = button.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    CreateControl(L"BUTTON", kind | BS_NOTIFY | WS_TABSTOP, 0, button.Caption());
  }
  void Changed(controls::Property property) override {
    if (property == controls::Property::Caption) {
      SetWindowTextW(Window(), Wide(button_.Caption()).c_str());
    } else {
      ControlPeer::Changed(property);
    }
  }
  void Command(WORD code) override {
    if (code == BN_CLICKED) button_.Click();
    if (code == BN_SETFOCUS) ReportFocus();
  }

 private:
  controls::Button& button_;
};

class LabelPeer : public ControlPeer {
 public:
  LabelPeer(controls::Label& label, FormPeer& form) : ControlPeer(label, form), label_(label) {
    DWORD alignment = label.TextAlignment() == controls::Alignment::Center  ? SS_CENTER
                      : label.TextAlignment() == controls::Alignment::Right ? SS_RIGHT
                                                                            : SS_LEFT;
    CreateControl(L"STATIC", alignment | SS_NOPREFIX, 0, label.Caption());
  }
  void Changed(controls::Property property) override {
    if (property == controls::Property::Caption) {
      SetWindowTextW(Window(), Wide(label_.Caption()).c_str());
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
  controls::Label& label_;
};

class EditPeer : public ControlPeer {
 public:
  EditPeer(controls::Edit& edit, FormPeer& form) : ControlPeer(edit, form), edit_(edit) {
    CreateControl(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, edit.Text());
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
  controls::Edit& edit_;
};

// An edit field with an up-down control beside it. The up-down does not
// write into the field (no UDS_SETBUDDYINT), so typed text stays as typed
// until the spin edit itself brings it into range; its arrows (and the arrow
// keys in the field) step the spin edit.
class SpinEditPeer : public EditPeer {
 public:
  SpinEditPeer(controls::SpinEdit& spinEdit, FormPeer& form) : EditPeer(spinEdit, form), spinEdit_(spinEdit) {
    DWORD style = WS_CHILD | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_HOTTRACK;
    if (spinEdit.Visible()) style |= WS_VISIBLE;
    upDown_.reset(Created(CreateWindowExW(0, UPDOWN_CLASSW, L"", style, 0, 0, 0, 0, ParentWindow(),
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(form.NextControlId())),
                                          ProgramInstance(), nullptr)));
    Route(upDown_.get());
    // A position in the middle of a range that is never left: every arrow
    // press is reported and then refused (see Notify).
    SendMessageW(upDown_.get(), UDM_SETRANGE32, 0, 100);
    SendMessageW(upDown_.get(), UDM_SETPOS32, 0, 50);
    SendMessageW(upDown_.get(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Window()), 0);
  }
  void Changed(controls::Property property) override {
    EditPeer::Changed(property);
    if (property == controls::Property::Visible) ShowWindow(upDown_.get(), spinEdit_.Visible() ? SW_SHOWNA : SW_HIDE);
    if (property == controls::Property::Enabled) EnableWindow(upDown_.get(), spinEdit_.Enabled() ? TRUE : FALSE);
  }
  LRESULT Notify(const NMHDR& header) override {
    if (header.hwndFrom != upDown_.get() || header.code != UDN_DELTAPOS) return 0;
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    if (change.iDelta > 0) spinEdit_.StepUp();
    if (change.iDelta < 0) spinEdit_.StepDown();
    return TRUE;  // the up-down keeps its own position
  }

 private:
  controls::SpinEdit& spinEdit_;
  UniqueWindow upDown_;
};

class ComboBoxPeer : public ControlPeer {
 public:
  // Room for the dropped list below the field.
  static constexpr int kListHeight = 160;

  ComboBoxPeer(controls::ComboBox& comboBox, FormPeer& form) : ControlPeer(comboBox, form), comboBox_(comboBox) {
    int fieldHeight = comboBox.BoundsRect().height;
    CreateControl(L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, u"", fieldHeight + kListHeight);
    FitFieldHeight(form.Scaling()(fieldHeight));
    FillItems();
  }
  void Changed(controls::Property property) override {
    if (property == controls::Property::Items) {
      FillItems();
    } else if (property == controls::Property::ItemIndex) {
      // CB_SETCURSEL sends no notification of its own.
      SendMessageW(Window(), CB_SETCURSEL, static_cast<WPARAM>(comboBox_.ItemIndex()), 0);
    } else {
      ControlPeer::Changed(property);
    }
  }
  void Command(WORD code) override {
    if (code == CBN_SELCHANGE) comboBox_.Choose(static_cast<int>(SendMessageW(Window(), CB_GETCURSEL, 0, 0)));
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
  // Makes the closed list as tall as described, whatever its font.
  void FitFieldHeight(int wanted) {
    RECT frame;
    GetWindowRect(Window(), &frame);
    int field = static_cast<int>(SendMessageW(Window(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    int adjusted = field + wanted - (frame.bottom - frame.top);
    if (adjusted > 0) SendMessageW(Window(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), adjusted);
  }

  controls::ComboBox& comboBox_;
};

}  // namespace

std::unique_ptr<controls::ComponentPeer> CreateButtonPeer(controls::Button& button, FormPeer& form) {
  return std::make_unique<ButtonPeer>(button, form);
}
std::unique_ptr<controls::ComponentPeer> CreateLabelPeer(controls::Label& label, FormPeer& form) {
  return std::make_unique<LabelPeer>(label, form);
}
std::unique_ptr<controls::ComponentPeer> CreateEditPeer(controls::Edit& edit, FormPeer& form) {
  return std::make_unique<EditPeer>(edit, form);
}
std::unique_ptr<controls::ComponentPeer> CreateSpinEditPeer(controls::SpinEdit& spinEdit, FormPeer& form) {
  return std::make_unique<SpinEditPeer>(spinEdit, form);
}
std::unique_ptr<controls::ComponentPeer> CreateComboBoxPeer(controls::ComboBox& comboBox, FormPeer& form) {
  return std::make_unique<ComboBoxPeer>(comboBox, form);
}

}  // namespace win32
