#pragma once
// Owners of the Windows objects the platform makes: COM interfaces, windows
// and GDI objects are released by whoever holds them, never by hand; and a
// creation that fails becomes the error the application's error box shows.
#include "platform/win32/WindowsApi.h"

#include <memory>
#include <type_traits>

#include "os/OperatingSystem.h"

namespace win32 {

// Owns one reference to a COM interface.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller already holds.
  explicit ComPtr(T* pointer) : pointer_(pointer) {}
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer_(other.pointer_) { other.pointer_ = nullptr; }
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer_ = other.pointer_;
      other.pointer_ = nullptr;
    }
    return *this;
  }
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // For a call that hands out a new reference through a void**.
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&pointer_);
  }
  void Reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }

 private:
  T* pointer_ = nullptr;
};

struct WindowDestroyer {
  void operator()(HWND window) const { DestroyWindow(window); }
};
// Owns a window (a child window is also destroyed with its parent; owning it
// still keeps the order of destruction ours).
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
// Owns a font, brush or other GDI object.
template <class Handle>
using UniqueGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;
using UniqueFont = UniqueGdiObject<HFONT>;

// The system's message for a result code, without the trailing line break.
os::String SystemMessage(long resultCode);

// A handle from a creating call, or the error with the system's message for
// the thread's last error when the call returned none.
template <class Handle>
Handle Created(Handle handle) {
  if (handle == nullptr) {
    DWORD error = GetLastError();
    throw os::OsError(SystemMessage(static_cast<long>(error != 0 ? error : ERROR_OUTOFMEMORY)));
  }
  return handle;
}

}  // namespace win32
