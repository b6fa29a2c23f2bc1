// SPDX-License-Identifier: MIT
#include "platform/win32/Accessibility.h"

#include "platform/win32/WideText.h"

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

AccessibleName::~AccessibleName() { Clear(); }

bool AccessibleName::Set(const os::String& name) {
  if (name.empty()) {
    Clear();
    return true;
  }
  // The annotation service is asked for only by a control that needs it.
  if (!services_) services_ = SharedServices();
  if (!services_) return false;
  annotated_ = SUCCEEDED(
      (*services_)->SetHwndPropStr(window_, kClientObject, CHILDID_SELF, PROPID_ACC_NAME, Wide(name).c_str()));
  return annotated_;
}

void AccessibleName::Clear() {
  if (!annotated_) return;
  MSAAPROPID property = PROPID_ACC_NAME;
  (*services_)->ClearHwndProps(window_, kClientObject, CHILDID_SELF, &property, 1);
  annotated_ = false;
}

void NotifyNameChanged(HWND window) {
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace win32
