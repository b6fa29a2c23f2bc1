// SPDX-License-Identifier: MIT
#include "platform/win32/Accessibility.h"

#include "platform/win32/WideText.h"
#include "platform/win32/Window.h"

namespace win32 {

namespace {

// The object the annotations are on: the window's client object itself.
constexpr DWORD kClientObject = static_cast<DWORD>(OBJID_CLIENT);

// The annotation service, made once for all the names that need it rather
// than once per control (each making is a look-up of the class in the
// registry); it goes with the last name, before COM is shut down. Empty
// where the system has none.
std::shared_ptr<ComPtr<IAccPropServices>> SharedServices() {
  static std::weak_ptr<ComPtr<IAccPropServices>> shared;
  if (std::shared_ptr<ComPtr<IAccPropServices>> existing = shared.lock()) return existing;
  auto made = std::make_shared<ComPtr<IAccPropServices>>();
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              made->Out())) ||
      !*made) {
    return nullptr;
  }
  shared = made;
  return made;
}

}  // namespace

Annotation::~Annotation() { Clear(); }

bool Annotation::Services() {
  // The annotation service is asked for only by a control that needs it.
  if (!services_) services_ = SharedServices();
  return services_ != nullptr;
}

bool Annotation::Set(const os::String& text) {
  if (text.empty()) {
    Clear();
    return true;
  }
  if (!Services()) return false;
  annotated_ =
      SUCCEEDED((*services_)->SetHwndPropStr(window_, kClientObject, CHILDID_SELF, property_, Wide(text).c_str()));
  return annotated_;
}

bool Annotation::SetNumber(LONG number) {
  if (!Services()) return false;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  annotated_ = SUCCEEDED((*services_)->SetHwndProp(window_, kClientObject, CHILDID_SELF, property_, value));
  return annotated_;
}

void Annotation::Clear() {
  if (!annotated_) return;
  MSAAPROPID property = property_;
  (*services_)->ClearHwndProps(window_, kClientObject, CHILDID_SELF, &property, 1);
  annotated_ = false;
}

void NotifyNameChanged(HWND window) {
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

void NotifyValueChanged(HWND window) {
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

namespace {

// UI Automation's live setting, as the annotation service takes it.
constexpr MSAAPROPID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kAssertive = 2;
// EVENT_OBJECT_LIVEREGIONCHANGED, which the headers keep for Windows 8 and later.
constexpr DWORD kLiveRegionChanged = 0x8019;
// UiaRaiseNotificationEvent's kind and processing: an action completed,
// said at once in place of anything older of ours.
constexpr int kActionCompleted = 2;
constexpr int kImportantMostRecent = 1;

using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);

}  // namespace

Announcer::Way Announcer::Say(const os::String& message) {
  if (RaiseNotification(message)) return Way::Notification;
  if (!region_) {
    // Hidden and of no size: a screen reader follows its name, nobody sees it.
    region_.reset(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, form_, nullptr,
                                  ProgramInstance(), nullptr));
    if (!region_) return Way::LiveRegion;
    liveSetting_ = std::make_unique<Annotation>(region_.get(), kLiveSettingProperty);
    liveSetting_->SetNumber(kAssertive);
  }
  SetWindowTextW(region_.get(), Wide(message).c_str());
  NotifyNameChanged(region_.get());
  NotifyWinEvent(kLiveRegionChanged, region_.get(), OBJID_CLIENT, CHILDID_SELF);
  return Way::LiveRegion;
}

bool Announcer::RaiseNotification(const os::String& message) {
  if (!looked_) {
    looked_ = true;
    automation_.reset(LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (automation_) {
      raise_ = reinterpret_cast<void*>(GetProcAddress(automation_.get(), "UiaRaiseNotificationEvent"));
      hostProvider_ = reinterpret_cast<void*>(GetProcAddress(automation_.get(), "UiaHostProviderFromHwnd"));
    }
  }
  if (raise_ == nullptr || hostProvider_ == nullptr) return false;
  ComPtr<IRawElementProviderSimple> provider;
  if (FAILED(reinterpret_cast<HostProviderFromHwnd>(hostProvider_)(form_, provider.Put())) || !provider) return false;
  Bstr text(Wide(message));
  Bstr activity(L"VelmoraCountdown");
  return SUCCEEDED(reinterpret_cast<RaiseNotificationEvent>(raise_)(provider.Get(), kActionCompleted,
                                                                     kImportantMostRecent, text.Get(), activity.Get()));
}

}  // namespace win32
