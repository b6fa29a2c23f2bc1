// SPDX-License-Identifier: MIT
#pragma once
// Every kind of component, listed once. The visitor, the kind dispatch, the
// description's factory and the peer factory of every platform are expanded
// from these lists, so a new kind is written here and in its own files only;
// a platform that does not define its Create…Peer then fails to link.
//
// Each list is a macro that expands KIND(Name) once per kind, Name being the
// kind's class in namespace controls.

// The kinds a form holds that the platform gives a native peer.
#define CONTROLS_HELD_KINDS_WITH_PEERS(KIND) \
  KIND(Button)                               \
  KIND(Label)                                \
  KIND(Edit)                                 \
  KIND(SpinEdit)                             \
  KIND(ComboBox)                             \
  KIND(GroupBox)                             \
  KIND(StatusBar)                            \
  KIND(PageControl)                          \
  KIND(TabSheet)                             \
  KIND(Timer)                                \
  KIND(TrayIcon)

// The kinds a form holds that have no peer: the tray icon's peer builds its
// menu natively when it shows it.
#define CONTROLS_HELD_KINDS_WITHOUT_PEERS(KIND) \
  KIND(PopupMenu)                               \
  KIND(MenuItem)

// What a window description may name inside its form.
#define CONTROLS_HELD_KINDS(KIND) CONTROLS_HELD_KINDS_WITH_PEERS(KIND) CONTROLS_HELD_KINDS_WITHOUT_PEERS(KIND)

// Every kind: the form, the root of its description, and what it holds.
#define CONTROLS_EACH_KIND(KIND) KIND(Form) CONTROLS_HELD_KINDS(KIND)

namespace controls {

#define CONTROLS_DECLARE_KIND(Kind) class Kind;
CONTROLS_EACH_KIND(CONTROLS_DECLARE_KIND)
#undef CONTROLS_DECLARE_KIND

}  // namespace controls
