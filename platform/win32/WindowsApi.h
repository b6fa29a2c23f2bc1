// SPDX-License-Identifier: MIT
#pragma once
// The Windows headers the platform uses, included in one place. The headers'
// A/W macros that share a name with a method of os::OperatingSystem are
// removed, so the interface keeps its names; the platform calls the W
// functions by their own names.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>
#include <uiautomationcore.h>
// Before shellapi.h: its ShellExecute macro would rename the method of
// IShellDispatch2 that has the same name.
#include <exdisp.h>
#include <shldisp.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlguid.h>
#include <shobjidl.h>

#undef ShellExecute
#undef ShellExecuteEx
#undef GetWindowLong
#undef SetWindowLong
#undef SHGetPathFromIDList
