// SPDX-License-Identifier: MIT
#pragma once
// Owners of the Windows objects the platform makes: COM interfaces, BSTRs,
// VARIANTs, windows, menus, GDI objects, device contexts and what is
// selected into them are released by whoever holds them, never by hand; and
// a creation that fails becomes the error the application's error box shows.
#include "platform/win32/WindowsApi.h"

#include <memory>
#include <string>
#include <type_traits>

#include "os/OperatingSystem.h"
#include "platform/win32/SystemMessage.h"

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
  // For a call that hands out a new reference through a T** or a void**.
  T** Put() {
    Reset();
    return &pointer_;
  }
  void** Out() { return reinterpret_cast<void**>(Put()); }
  void Reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }
  // Another interface of the held object; empty when it has none (or
  // nothing is held).
  template <class U>
  ComPtr<U> As(REFIID interfaceId) const {
    ComPtr<U> other;
    if (pointer_ != nullptr && FAILED(pointer_->QueryInterface(interfaceId, other.Out()))) other.Reset();
    return other;
  }

 private:
  T* pointer_ = nullptr;
};

// Owns a BSTR.
class Bstr {
 public:
  explicit Bstr(const std::wstring& text) : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return text_; }
  explicit operator bool() const { return text_ != nullptr; }

 private:
  BSTR text_;
};

// Owns a VARIANT; it starts empty (VT_EMPTY).
class Variant {
 public:
  Variant() { VariantInit(&value_); }
  static Variant Int(LONG number) {
    Variant variant;
    variant.value_.vt = VT_I4;
    variant.value_.lVal = number;
    return variant;
  }
  ~Variant() { VariantClear(&value_); }
  Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  Variant& operator=(Variant&&) = delete;
  // For a VARIANT* argument.
  VARIANT* Get() { return &value_; }
  // For a by-value argument, which the callee reads and leaves to its owner.
  const VARIANT& Value() const { return value_; }

 private:
  VARIANT value_;
};

// Owns a kernel object handle (a file, a process); an invalid one is none.
class KernelHandle {
 public:
  explicit KernelHandle(HANDLE handle) : handle_(handle) {}
  ~KernelHandle() {
    if (Valid()) CloseHandle(handle_);
  }
  KernelHandle(const KernelHandle&) = delete;
  KernelHandle& operator=(const KernelHandle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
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
using UniqueBrush = UniqueGdiObject<HBRUSH>;
using UniqueBitmap = UniqueGdiObject<HBITMAP>;

struct MenuDestroyer {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
// Owns a menu that no window holds (a popup menu shown for one use).
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

struct MemoryDcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
// Owns a device context made with CreateCompatibleDC.
using UniqueMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// Owns a window's device context, given back with ReleaseDC: of its client
// area (GetDC; the screen's for no window) or of the whole window, its frame
// included (GetWindowDC). Null when the system had none to give.
class WindowDc {
 public:
  enum class Area { Client, WholeWindow };
  explicit WindowDc(HWND window, Area area = Area::Client)
      : window_(window), dc_(area == Area::Client ? GetDC(window) : GetWindowDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// The device context a window is painted with: the one a message brought
// (a WM_PAINT's or WM_PRINTCLIENT's wParam, for drawing into another's), or
// else the window's own between BeginPaint and EndPaint.
class PaintDc {
 public:
  explicit PaintDc(HWND window, HDC given = nullptr)
      : window_(window), began_(given == nullptr), dc_(began_ ? BeginPaint(window, &paint_) : given) {}
  ~PaintDc() {
    if (began_) EndPaint(window_, &paint_);
  }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  bool began_;
  HDC dc_;
};

// An object selected into a device context for as long as this lives; the
// one it replaced is selected back at the end.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  // Another object in the place of the first; the one the first replaced
  // still comes back at the end.
  void Select(HGDIOBJ object) const { SelectObject(dc_, object); }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Restores a device context's selections and colours when it goes.
class SavedDc {
 public:
  explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~SavedDc() { RestoreDC(dc_, saved_); }
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;

 private:
  HDC dc_;
  int saved_;
};

struct IconDestroyer {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
// Owns an icon loaded for one use (not a shared one from LR_SHARED).
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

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
