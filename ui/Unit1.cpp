// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include <iterator>
#include <type_traits>

#include "controls/Kinds.h"
#include "core/Countdown.h"
#include "os/System.h"
#include "shell/Unit_Function.h"
#include "shell/Unit_Shortcuts.h"
#include "ui/SiteConfig.h"

ui::TForm1* Form1 = nullptr;
text::String ProgramName;
text::String ProgramId;

namespace ui {

namespace {
constexpr char16_t kProgramId[] = u"VelmoraKit";
constexpr char16_t kProgramName[] = u"Velmora";
constexpr char16_t kWebPageQuery[] = u"/?qq=";

// What a screen reader says of the countdown beyond what the window shows:
// its start with the action and the time set, a stop, two milestones, and
// its end with the action, a full tick before the action is launched.
constexpr char16_t kSaidStarted[] = u"倒计时开始：";
constexpr char16_t kSaidStopped[] = u"倒计时已停止";
constexpr char16_t kSaidReset[] = u"倒计时已复位";
constexpr char16_t kSaidEnded[] = u"倒计时结束：";
constexpr char16_t kSaidNoAction[] = u"不执行操作";
constexpr char16_t kSaidOneMinuteLeft[] = u"还剩 1 分钟";
constexpr char16_t kSaidTenSecondsLeft[] = u"还剩 10 秒";
constexpr char16_t kSaidFinished[] = u"倒计时已结束";
constexpr char16_t kSaidHidden[] = u"窗口已隐藏";
constexpr char16_t kSaidHiddenWhileCounting[] = u"窗口已隐藏，倒计时继续";

// The time set, as said: "1 小时 5 分 30 秒", leaving out the parts that are
// zero; nothing left reads "0 秒".
String SaidDuration(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
  String said;
  auto part = [&said](std::int32_t count, const char16_t* unit) {
    if (count <= 0) return;
    if (!said.empty()) said += u" ";
    said += text::FromUtf8(std::to_string(count)) + u" " + unit;
  };
  part(hours, u"小时");
  part(minutes, u"分");
  part(seconds, u"秒");
  return said.empty() ? String(u"0 秒") : said;
}
}  // namespace

// The countdown sees the window only through these operations.
class TForm1::CountdownBinding : public core::CountdownControls {
 public:
  explicit CountdownBinding(TForm1& form) : form_(form) {}
  std::int32_t HoursValue() const override { return form_.SpinEdit1->Value(); }
  std::int32_t MinutesValue() const override { return form_.SpinEdit2->Value(); }
  std::int32_t SecondsValue() const override { return form_.SpinEdit3->Value(); }
  String StartButtonCaption() const override { return form_.Button1->Caption(); }
  void SetStartButtonCaption(const String& caption) override { form_.Button1->SetCaption(caption); }
  void SetDisplayCaption(const String& caption) override { form_.Label1->SetCaption(caption); }
  void SetDisplayVisible(bool visible) override { form_.Label1->SetVisible(visible); }
  String ActionText() const override { return form_.ComboBox1->Text(); }
  void SetTimerEnabled(bool enabled) override { form_.Timer1->SetEnabled(enabled); }

 private:
  TForm1& form_;
};

TForm1::TForm1(controls::Application& application)
    : controls::Form(application), countdown_(std::make_unique<CountdownBinding>(*this)) {}

TForm1::~TForm1() = default;

const std::map<String, void (TForm1::*)()>& TForm1::Handlers() {
  static const std::map<String, void (TForm1::*)()> handlers = {
      {u"Button1Click", &TForm1::Button1Click},
      {u"Button2Click", &TForm1::Button2Click},
      {u"Button3Click", &TForm1::Button3Click},
      {u"Button_SYSICOClick", &TForm1::Button_SYSICOClick},
      {u"FormCreate", &TForm1::FormCreate},
      {u"N1Click", &TForm1::N1Click},
      {u"N2Click", &TForm1::N2Click},
      {u"N3Click", &TForm1::N3Click},
      {u"N4Click", &TForm1::N4Click},
      {u"Timer1Timer", &TForm1::Timer1Timer},
      {u"TrayIcon1DblClick", &TForm1::TrayIcon1DblClick},
  };
  return handlers;
}

controls::NotifyEvent TForm1::FindHandler(const String& name) {
  auto it = Handlers().find(name);
  if (it == Handlers().end()) return {};
  auto method = it->second;
  return [this, method] { (this->*method)(); };
}

namespace {

// Points a published member at the component of its name; false when the
// component is of another kind.
using Binder = bool (*)(TForm1& form, controls::Component* component);

template <auto Member>
bool BindMember(TForm1& form, controls::Component* component) {
  using Kind = std::remove_pointer_t<std::remove_reference_t<decltype(form.*Member)>>;
  form.*Member = controls::As<Kind>(component);
  return form.*Member != nullptr;
}

struct PublishedComponent {
  const char16_t* name;
  Binder bind;
};

// The published components, in declaration order: the one list from which
// their names and their binding come.
constexpr PublishedComponent kPublishedComponents[] = {
    {u"StatusBar1", &BindMember<&TForm1::StatusBar1>},
    {u"Button_SYSICO", &BindMember<&TForm1::Button_SYSICO>},
    {u"Edit_SoftVer", &BindMember<&TForm1::Edit_SoftVer>},
    {u"PageControl1", &BindMember<&TForm1::PageControl1>},
    {u"TabSheet1", &BindMember<&TForm1::TabSheet1>},
    {u"GroupBox2", &BindMember<&TForm1::GroupBox2>},
    {u"Label1", &BindMember<&TForm1::Label1>},
    {u"Label3", &BindMember<&TForm1::Label3>},
    {u"Button1", &BindMember<&TForm1::Button1>},
    {u"SpinEdit1", &BindMember<&TForm1::SpinEdit1>},
    {u"SpinEdit2", &BindMember<&TForm1::SpinEdit2>},
    {u"SpinEdit3", &BindMember<&TForm1::SpinEdit3>},
    {u"ComboBox1", &BindMember<&TForm1::ComboBox1>},
    {u"TabSheet2", &BindMember<&TForm1::TabSheet2>},
    {u"GroupBox1", &BindMember<&TForm1::GroupBox1>},
    {u"Label2", &BindMember<&TForm1::Label2>},
    {u"Button2", &BindMember<&TForm1::Button2>},
    {u"Button3", &BindMember<&TForm1::Button3>},
    {u"TrayIcon1", &BindMember<&TForm1::TrayIcon1>},
    {u"PopupMenu1", &BindMember<&TForm1::PopupMenu1>},
    {u"N1", &BindMember<&TForm1::N1>},
    {u"N2", &BindMember<&TForm1::N2>},
    {u"N3", &BindMember<&TForm1::N3>},
    {u"N4", &BindMember<&TForm1::N4>},
    {u"Timer1", &BindMember<&TForm1::Timer1>},
};

}  // namespace

std::vector<String> TForm1::PublishedComponentNames() const {
  std::vector<String> names;
  for (const PublishedComponent& published : kPublishedComponents) names.emplace_back(published.name);
  return names;
}

void TForm1::Loaded() {
  controls::Form::Loaded();
  for (const PublishedComponent& published : kPublishedComponents) {
    if (!published.bind(*this, FindComponent(published.name))) {
      throw controls::DescriptionError(text::ToUtf8(published.name) + " is missing or of another kind");
    }
  }
  if (Components().size() != std::size(kPublishedComponents)) {
    throw controls::DescriptionError("components beyond the published ones");
  }
  NameForAssistiveTechnology();
}

// A screen reader sees the three fields, the list and the display without
// the words the window shows beside them (Label3 stands apart from the
// fields), so they get names of their own; the buttons and the pages say
// what they are in their captions. The display is announced with its time.
void TForm1::NameForAssistiveTechnology() {
  SpinEdit1->SetAccessibleName(u"小时");
  SpinEdit2->SetAccessibleName(u"分钟");
  SpinEdit3->SetAccessibleName(u"秒");
  ComboBox1->SetAccessibleName(u"操作");
  Label1->SetAccessibleName(u"剩余时间");
  // The fields carry the unit words in their names; read again between
  // them, the words would come with the values.
  Label3->SetAccessibleHidden(true);
  // The maker's address on the 关于 page is read in the Tab order.
  Label2->SetReadingStop(true);
}

void TForm1::AnnounceStartOrStop(bool wasCounting) {
  endAnnounced_.reset();
  if (Timer1->Enabled()) {
    const String action = ComboBox1->Text().empty() ? String(kSaidNoAction) : ComboBox1->Text();
    Announce(kSaidStarted + action + u"，" + SaidDuration(core::CountHours, core::CountMinutes, core::CountSeconds));
  } else {
    Announce(wasCounting ? kSaidStopped : kSaidReset);
  }
}

void TForm1::AnnounceEnd() {
  endAnnounced_ = ComboBox1->Text();
  Announce(kSaidEnded + (endAnnounced_->empty() ? String(kSaidNoAction) : *endAnnounced_));
}

// After a tick: the end once no time is left (the next tick launches), else
// the milestones as the display reaches them.
void TForm1::AnnounceTick() {
  if (!Timer1->Enabled()) return;
  if (core::CountdownHasRunOut()) {
    AnnounceEnd();
  } else if (core::CountHours <= 0 && core::CountMinutes <= 0 && core::CountSeconds == 60) {
    Announce(kSaidOneMinuteLeft);
  } else if (core::CountHours <= 0 && core::CountMinutes <= 0 && core::CountSeconds == 10) {
    Announce(kSaidTenSecondsLeft);
  }
}

// The start button, where the focus usually is while counting, carries the
// remaining time for a screen reader to read on request.
void TForm1::DescribeRemainingTime() {
  const String caption = Button1->Caption();
  if (caption == core::kCaptionStart) {
    Button1->SetAccessibleDescription(String());
  } else if (caption == core::kCaptionFinished) {
    Button1->SetAccessibleDescription(kSaidFinished);
  } else {
    Button1->SetAccessibleDescription(Label1->AccessibleName() + u" " +
                                      core::FormatRemaining(core::CountHours, core::CountMinutes, core::CountSeconds));
  }
}

void TForm1::FormCreate() {
  ProgramId = kProgramId;
  ProgramName = kProgramName;
  String versionText = Form1->Edit_SoftVer->Text();
  Form1->SetCaption(ProgramName + versionText);
  Form1->PageControl1->Page(0)->SetCaption(ProgramName);

  Form1->TrayIcon1->SetHint(Form1->Caption());
  Form1->TrayIcon1->SetIcon(Form1->WindowIcon());
  Form1->TrayIcon1->SetVisible(true);

  shell::CreateShortcutFile(os::System().ProgramFileName(), ProgramName, String(), shell::kNoSpecialFolder);
}

void TForm1::Button1Click() {
  const bool wasCounting = Timer1->Enabled();
  core::StartOrStopCountdown(*countdown_);
  AnnounceStartOrStop(wasCounting);
  DescribeRemainingTime();
}

void TForm1::Timer1Timer() {
  // A tick that launches is said first, unless the tick before said it with
  // the same action (a countdown from nothing has no tick before).
  if (core::CountdownHasRunOut() && endAnnounced_ != ComboBox1->Text()) AnnounceEnd();
  core::TickCountdown(*countdown_, App().Handle());
  AnnounceTick();
  DescribeRemainingTime();
}

void TForm1::Button2Click() { Close(); }

void TForm1::Button3Click() { OpenMakerWebPage(); }

void TForm1::N4Click() { OpenMakerWebPage(); }

void TForm1::Button_SYSICOClick() { N2->Click(); }

void TForm1::TrayIcon1DblClick() { N1->Click(); }

void TForm1::N1Click() {
  os::OperatingSystem& system = os::System();
  system.ShowWindow(Form1->Handle(), os::kSwHide);
  system.ShowWindow(Form1->Handle(), os::kSwShow);
}

void TForm1::N2Click() {
  // Said while the window is still there; a hidden window says nothing.
  Announce(Timer1->Enabled() ? kSaidHiddenWhileCounting : kSaidHidden);
  shell::HideApplicationWindow();
  os::System().ShowWindow(Form1->Handle(), os::kSwHide);
}

void TForm1::N3Click() { Form1->Close(); }

void TForm1::OpenMakerWebPage() {
  String address = MakerWebPageAddress(Edit_SoftVer->Text());
  os::OperatingSystem& system = os::System();
  // The program runs with administrator rights, and a browser it started
  // itself would run with them too: the desktop user's own shell opens the
  // page where it can, and the shell of this process only where it cannot.
  if (system.OpenAsDesktopUser(address)) return;
  system.ShellExecute(Handle(), std::nullopt, address, std::nullopt, std::nullopt, os::kSwShowNormal);
}

String MakerWebPageAddress(const String& versionText) {
  return String(SiteBaseUrl) + kWebPageQuery + ProgramId + versionText;
}

}  // namespace ui
