// SPDX-License-Identifier: MIT
#include "platform/qt/X11Window.h"

#include <QGuiApplication>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace qtplatform {

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
// Each group below is a separate bit field, so equal values in different groups, such as the move
// function and the flags, never mix.
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionMinimize = 1u << 3;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMinimize = 1u << 5;

}  // namespace

void AskForTitleAndMinimiseOnly(QWidget& window) {
  // The interface is null when Qt runs on another platform plugin, which is how Wayland and
  // offscreen leave here.
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  // Waits for the server's answer; the 0 for only-if-exists makes the server create the atom if no
  // client has yet.
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(kName)), kName), nullptr);
  if (atom == nullptr) return;
  const xcb_atom_t hints = atom->atom;
  std::free(atom);  // xcb hands replies over to be freed by the caller
  // Works out as flags 3, functions 4 | 8 = 12 and decorations 2 | 8 | 32 = 42; input mode and
  // status stay 0, with no flag set for them.
  const std::array<std::uint32_t, 5> value{kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionMinimize,
                                           kDecorationBorder | kDecorationTitle | kDecorationMinimize, 0, 0};
  // Replaces the whole property, so hints written later win over these. The length counts 32-bit
  // items, not bytes.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), hints, hints, 32,
                      static_cast<std::uint32_t>(value.size()), value.data());
  // xcb only queues the request; without the flush it could sit in the buffer.
  xcb_flush(connection);
}

}  // namespace qtplatform
