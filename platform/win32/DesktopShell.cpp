// SPDX-License-Identifier: MIT
#include "platform/win32/DesktopShell.h"

#include "platform/win32/Handles.h"

namespace win32 {

namespace {

// The automation object of the shell that draws the desktop: from the list
// of the shell's windows, the desktop's browser, its active folder view,
// and that view's Application object. Empty when any step fails.
ComPtr<IShellDispatch2> DesktopShellDispatch() {
  ComPtr<IShellWindows> windows;
  // A local server only: the object must live in the desktop's process,
  // never in this elevated one.
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.Out()))) {
    return {};
  }
  // The desktop is asked for by its kind (SWC_DESKTOP), with its folder as
  // the location.
  Variant desktopLocation = Variant::Int(CSIDL_DESKTOP);
  Variant noRoot;
  LONG desktopWindow = 0;
  ComPtr<IDispatch> desktop;
  // S_FALSE with no object: no desktop window is registered.
  if (FAILED(windows->FindWindowSW(desktopLocation.Get(), noRoot.Get(), SWC_DESKTOP, &desktopWindow,
                                   SWFO_NEEDDISPATCH, desktop.Put())) ||
      !desktop) {
    return {};
  }
  ComPtr<IServiceProvider> services = desktop.As<IServiceProvider>(IID_IServiceProvider);
  if (!services) return {};
  ComPtr<IShellBrowser> browser;
  if (FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.Out())) || !browser) return {};
  ComPtr<IShellView> view;
  if (FAILED(browser->QueryActiveShellView(view.Put())) || !view) return {};
  ComPtr<IDispatch> background;
  if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.Out())) || !background) return {};
  ComPtr<IShellFolderViewDual> folderView = background.As<IShellFolderViewDual>(IID_IShellFolderViewDual);
  if (!folderView) return {};
  ComPtr<IDispatch> application;
  if (FAILED(folderView->get_Application(application.Put())) || !application) return {};
  return application.As<IShellDispatch2>(IID_IShellDispatch2);
}

}  // namespace

bool OpenThroughDesktopShell(const std::wstring& address) {
  ComPtr<IShellDispatch2> shell = DesktopShellDispatch();
  if (!shell) return false;
  Bstr file(address);
  if (!file) return false;
  // No arguments, no directory, no verb (the default action), a normal window.
  Variant noArguments;
  Variant noDirectory;
  Variant noVerb;
  Variant show = Variant::Int(SW_SHOWNORMAL);
  return SUCCEEDED(
      shell->ShellExecute(file.Get(), noArguments.Value(), noDirectory.Value(), noVerb.Value(), show.Value()));
}

}  // namespace win32
