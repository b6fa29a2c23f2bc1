// SPDX-License-Identifier: MIT
#pragma once
// What the Windows platform keeps for all of its windows: the peer behind
// each of our windows, our procedures in front of native controls, and the
// applied style. A window procedure is handed no platform to ask, so it
// reaches this through CurrentPlatformState(). It is made with the first
// Win32Platform and ends with the last one alive (a platform made while
// another lives, to read a resource, shares it). Windows are only ever made
// and handled on the program's one thread.
#include "platform/win32/WindowsApi.h"

#include <memory>
#include <unordered_map>

#include "platform/win32/Style.h"

namespace win32 {

class Subclass;
class WindowPeer;

// What a window subclassed by us has: the procedure it had before, and the
// newest of ours (each links to the one before it).
struct SubclassChain {
  WNDPROC control;
  Subclass* newest;
};

struct PlatformState {
  PlatformState();
  ~PlatformState();
  PlatformState(const PlatformState&) = delete;
  PlatformState& operator=(const PlatformState&) = delete;

  // Which peer answers for which window. Kept in the process rather than as
  // a window property: a property is read through the window server, and
  // every notification, colour request and paint looks its peer up.
  std::unordered_map<HWND, WindowPeer*> peers;
  // The windows whose procedure is ours.
  std::unordered_map<HWND, SubclassChain> subclassed;
  // The applied style, for every window.
  StyleColours style;
};

// The state of the platforms alive, made when there is none.
std::shared_ptr<PlatformState> SharedPlatformState();
// The same for a window procedure; null when no platform lives.
PlatformState* CurrentPlatformState();

}  // namespace win32
