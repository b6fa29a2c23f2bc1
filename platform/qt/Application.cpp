// SPDX-License-Identifier: MIT
#include "platform/qt/Application.h"

#include <QApplication>
#include <QClipboard>

#include "platform/qt/Style.h"
#include "platform/qt/QtText.h"

namespace qtplatform {

ApplicationPeer::ApplicationPeer(QtPlatform& platform, controls::Application& application)
    : platform_(platform), application_(application), window_(nullptr, Qt::Window) {
  // Never shown: it only has to exist as a window of its own.
  window_.setAttribute(Qt::WA_QuitOnClose, false);
  handle_ = platform_.Windows().Add(&window_, WindowRole::Application);
}

ApplicationPeer::~ApplicationPeer() { platform_.Windows().Remove(handle_); }

void ApplicationPeer::TitleChanged() {
  window_.setWindowTitle(ToQString(application_.Title()));
  // The application's name is what assistive technology calls the program
  // (and what a tray host lists it by); by default it is the file's name.
  QCoreApplication::setApplicationName(ToQString(application_.Title()));
}

void ApplicationPeer::ApplyStyle(const controls::Style& style) {
  // Fusion draws with the palette's colours, so the style is ours on any desktop.
  QApplication::setStyle(new ProgramStyle);
  QApplication::setPalette(StylePalette(style));
}

void ApplicationPeer::Run() {
  QApplication::exec();
  // Text selected in a field is the X selection, and leaving Qt with it
  // makes Qt offer it to the clipboard manager and wait up to 5 s for an
  // answer, which a manager that is ending with the session never gives:
  // the program would outlive the session by those 5 s. A clipboard manager
  // keeps only what was copied, never a selection, and the selection goes
  // with the program anyway, so it is given up first; something copied is
  // still handed over.
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->supportsSelection() && clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
}

void ApplicationPeer::Terminate() { QCoreApplication::quit(); }

std::unique_ptr<controls::ApplicationPeer> QtPlatform::CreateApplicationPeer(controls::Application& application) {
  return std::make_unique<ApplicationPeer>(*this, application);
}

}  // namespace qtplatform
