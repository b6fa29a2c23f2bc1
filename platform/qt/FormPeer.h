// SPDX-License-Identifier: MIT
#pragma once
// The peer of a form: a top-level window with the client size of the
// description, fixed, with a title and a minimise button only, centred on the
// desktop when first shown. Enter and Ctrl+Tab anywhere in it go to the
// form, and its window is known to the operating-system calls by handle.
#include <QWidget>

#include "controls/Form.h"
#include "platform/qt/ControlPeer.h"

namespace qtplatform {

class FormWindow : public QWidget {
 public:
  explicit FormWindow(controls::Form& form);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  controls::Form& form_;
};

class FormPeer : public ControlPeer {
 public:
  FormPeer(QtPlatform& platform, controls::Form& form);
  ~FormPeer() override;
  os::WindowHandle Handle() const override { return handle_; }
  void Changed(controls::Property property) override;

 private:
  void ShowFirstTime();
  void ChainTabOrder();

  controls::Form& form_;
  os::WindowHandle handle_;
  bool shownBefore_ = false;
  // What the form announces is said through this; it is never shown.
  QPointer<QWidget> notification_;
};

}  // namespace qtplatform
