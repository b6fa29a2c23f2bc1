// SPDX-License-Identifier: MIT
#pragma once
// The peer of the application object: its own hidden top-level window (not
// the main form's), the style, and Qt's event loop.
#include <QWidget>

#include "controls/Application.h"
#include "platform/qt/Platform.h"

namespace qtplatform {

class ApplicationPeer : public controls::ApplicationPeer {
 public:
  ApplicationPeer(QtPlatform& platform, controls::Application& application);
  ~ApplicationPeer() override;

  os::WindowHandle Handle() const override { return handle_; }
  QWidget& Window() { return window_; }
  void TitleChanged() override;
  void ApplyStyle(const controls::Style& style) override;
  void Run() override;
  void Terminate() override;

 private:
  QtPlatform& platform_;
  controls::Application& application_;
  QWidget window_;
  os::WindowHandle handle_;
};

}  // namespace qtplatform
