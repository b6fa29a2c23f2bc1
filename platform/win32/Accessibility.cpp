// SPDX-License-Identifier: MIT
#include "platform/win32/Accessibility.h"

#include <optional>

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

// The callback: the system's state of the window's client object, read
// from a standard object of the window's own (not the annotated one a
// screen reader gets), with the added bits; nothing where there are none
// to add or the system's state cannot be read, so the system's stands.
class AddedState::Callback final : public IAccPropServer {
 public:
  Callback(HWND window, std::function<LONG()> added) : window_(window), added_(std::move(added)) {}
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IAccPropServer)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IAccPropServer*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE GetPropValue(const BYTE*, DWORD, MSAAPROPID property, VARIANT* value,
                                         BOOL* hasProperty) override {
    if (value == nullptr || hasProperty == nullptr) return E_POINTER;
    VariantInit(value);
    *hasProperty = FALSE;
    // The window's owner is gone; a client may still hold this server.
    if (!added_) return CO_E_OBJNOTCONNECTED;
    // Asked again while reading the system's state: that one is the
    // system's alone.
    if (!IsEqualGUID(property, PROPID_ACC_STATE) || reading_) return S_OK;
    const LONG added = added_();
    if (added == 0) return S_OK;
    reading_ = true;
    std::optional<LONG> state = SystemState();
    reading_ = false;
    if (!state) return S_OK;
    value->vt = VT_I4;
    value->lVal = *state | added;
    *hasProperty = TRUE;
    return S_OK;
  }

  void Disconnect() { added_ = nullptr; }

 private:
  std::optional<LONG> SystemState() const {
    ComPtr<IAccessible> standard;
    if (FAILED(CreateStdAccessibleObject(window_, OBJID_CLIENT, __uuidof(IAccessible), standard.Out())) || !standard) {
      return std::nullopt;
    }
    Variant self = Variant::Int(CHILDID_SELF);
    Variant state;
    if (FAILED(standard->get_accState(self.Value(), state.Get())) || state.Get()->vt != VT_I4) return std::nullopt;
    return state.Get()->lVal;
  }

  LONG references_ = 1;
  HWND window_;
  std::function<LONG()> added_;
  bool reading_ = false;
};

AddedState::AddedState(HWND window, std::function<LONG()> added)
    : window_(window), server_(new Callback(window, std::move(added))), services_(SharedServices()) {
  if (!services_) return;
  MSAAPROPID property = PROPID_ACC_STATE;
  annotated_ = SUCCEEDED((*services_)->SetHwndPropServer(window_, kClientObject, CHILDID_SELF, &property, 1,
                                                          server_.Get(), ANNO_THIS));
}

AddedState::~AddedState() {
  if (annotated_) {
    MSAAPROPID property = PROPID_ACC_STATE;
    (*services_)->ClearHwndProps(window_, kClientObject, CHILDID_SELF, &property, 1);
  }
  server_->Disconnect();
}

IAccPropServer* AddedState::Server() const { return server_.Get(); }

void NotifyStateChanged(HWND window) {
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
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
