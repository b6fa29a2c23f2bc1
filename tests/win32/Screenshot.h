// SPDX-License-Identifier: MIT
#pragma once
// What the virtual display shows, read back through GDI, for tests that
// sample the colours of the real window's parts.
#include "platform/win32/WindowsApi.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/win32/Handles.h"

namespace win32_testing {

// What the display shows, the whole screen, read back through GDI.
class Screenshot {
 public:
  Screenshot() {
    width_ = GetSystemMetrics(SM_CXSCREEN);
    height_ = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    win32::WindowDc screen(nullptr);
    win32::UniqueMemoryDc memory(CreateCompatibleDC(screen.Get()));
    void* bits = nullptr;
    win32::UniqueBitmap bitmap(CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    win32::SelectedObject selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width_, height_, screen.Get(), 0, 0, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(pixels, pixels + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  }

  // The colour at a point of a window, counted from its top-left corner
  // (the window's frame included).
  COLORREF At(HWND window, int x, int y) const {
    RECT frame;
    GetWindowRect(window, &frame);
    return AtScreen(frame.left + x, frame.top + y);
  }
  // How many pixels of a window's area show this colour (within a few
  // steps of each channel, as smoothed text meets its background).
  int Count(HWND window, RECT area, COLORREF colour) const {
    RECT frame;
    GetWindowRect(window, &frame);
    OffsetRect(&area, frame.left, frame.top);
    return CountOnScreen(area, colour);
  }
  // The same for an area of the screen (of a window that is gone since).
  // Writes an area of the screen as a 24-bit bitmap file, for a person to look at.
  bool Save(const wchar_t* path, const RECT& area) const {
    const LONG width = area.right - area.left;
    const LONG height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    FILE* out = _wfopen(path, L"wb");
    if (out == nullptr) return false;
    bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1;
    std::vector<unsigned char> row(stride, 0);
    for (LONG y = area.top; written && y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) {
        COLORREF pixel = AtScreen(x, y);
        if (pixel == CLR_INVALID) pixel = 0;
        unsigned char* at = &row[static_cast<std::size_t>(x - area.left) * 3];
        at[0] = GetBValue(pixel);
        at[1] = GetGValue(pixel);
        at[2] = GetRValue(pixel);
      }
      written = std::fwrite(row.data(), 1, row.size(), out) == row.size();
    }
    return std::fclose(out) == 0 && written;
  }
  int CountOnScreen(const RECT& area, COLORREF colour) const {
    int found = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) found += Near(AtScreen(x, y), colour) ? 1 : 0;
    }
    return found;
  }

  COLORREF AtScreen(LONG x, LONG y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    std::uint32_t pixel = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }

 private:
  static bool Near(COLORREF a, COLORREF b) {
    constexpr int kTolerance = 8;
    return a != CLR_INVALID && std::abs(GetRValue(a) - GetRValue(b)) <= kTolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= kTolerance && std::abs(GetBValue(a) - GetBValue(b)) <= kTolerance;
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace win32_testing
