// SPDX-License-Identifier: MIT
#include "fuzz/WindowEvents.h"

#include <cstdio>

namespace fuzz {

namespace {

// Decodes a stream of bytes into window events and describes each event as a line of text. Each
// event starts with a byte for its kind, followed by just the operands that kind needs, so the
// same bytes give the same events. The target is a bare index whose meaning depends on the kind,
// and the name tables turn it back into a control's name. The count here holds only while
// ToggleFailingCall is the last enumerator.
constexpr int kEventKindCount = static_cast<int>(EventKind::ToggleFailingCall) + 1;

// The listed letters make inputs writable by hand, and case matters: 's' is a step, 'S' toggles
// the shell. Other bytes wrap around by remainder, so no byte is rejected; the cast needs
// enumerators numbered from 0 without gaps.
EventKind KindOf(std::uint8_t byte) {
  switch (byte) {
    case 'T': return EventKind::TypeUtf8;
    case 'W': return EventKind::TypeUtf16;
    case 'f': return EventKind::MoveFocus;
    case 's': return EventKind::Step;
    case 'l': return EventKind::Choose;
    case 'c': return EventKind::ClickButton;
    case 'm': return EventKind::ClickMenuItem;
    case 'e': return EventKind::PressEnter;
    case 't': return EventKind::Tick;
    case 'k': return EventKind::Ticks;
    case 'd': return EventKind::TrayDoubleClick;
    case 'S': return EventKind::ToggleDesktopShell;
    case 'x': return EventKind::ToggleFailingCall;
    default: return static_cast<EventKind>(byte % kEventKindCount);
  }
}

// Printable ASCII as it is, every other UTF-16 unit as \uNNNN.
std::string Escaped(const text::String& value) {
  std::string out = "\"";
  // Six characters and the terminating null need seven bytes; a 16-bit unit never takes more than
  // four hexadecimal digits.
  char buffer[8];
  for (char16_t unit : value) {
    if (unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\') {
      out.push_back(static_cast<char>(unit));
    } else {
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
      out += buffer;
    }
  }
  return out + "\"";
}

}  // namespace

// The index is not checked and must lie from 0 to kFieldCount - 1. Step events look their target
// up here too, so the spin edits must stay at the front.
const char* FieldName(int field) {
  static const char* const names[kFieldCount] = {"SpinEdit1", "SpinEdit2", "SpinEdit3", "Edit_SoftVer"};
  return names[field];
}

// Slot 0 stands for leaving the window, which shifts the controls by one: SpinEdit1 is 1 here but
// 0 in FieldName.
const char* FocusTargetName(int target) {
  static const char* const names[kFocusTargetCount] = {"(out of the window)", "SpinEdit1", "SpinEdit2",
                                                       "SpinEdit3",           "ComboBox1", "Button1",
                                                       "Button2",             "Button3",   "Button_SYSICO"};
  return names[target];
}

const char* ButtonName(int button) {
  static const char* const names[kButtonCount] = {"Button1", "Button2", "Button3", "Button_SYSICO"};
  return names[button];
}

const char* MenuItemName(int item) {
  static const char* const names[kMenuItemCount] = {"N1", "N2", "N3", "N4"};
  return names[item];
}

std::string Event::Describe() const {
  switch (kind) {
    case EventKind::TypeUtf8:
    case EventKind::TypeUtf16:
      // Both typing kinds read alike once decoded; the line does not tell which encoding the bytes
      // used.
      return std::string("type ") + FieldName(target) + " " + Escaped(text);
    case EventKind::MoveFocus: return std::string("focus ") + FocusTargetName(target);
    case EventKind::Step: return std::string("step ") + FieldName(target) + (up ? " up" : " down");
    case EventKind::Choose: return "choose ComboBox1 " + std::to_string(target);
    case EventKind::ClickButton: return std::string("click ") + ButtonName(target);
    case EventKind::ClickMenuItem: return std::string("click ") + MenuItemName(target);
    case EventKind::PressEnter: return "enter";
    case EventKind::Tick: return "tick";
    case EventKind::Ticks: return "tick " + std::to_string(count);
    case EventKind::TrayDoubleClick: return "dblclick TrayIcon1";
    case EventKind::ToggleDesktopShell: return "(the desktop user's shell goes away or comes back)";
    case EventKind::ToggleFailingCall: return std::string("(") + kFailingCallNames[target] + " starts or stops failing)";
  }
  // Reached only when kind holds a value that no case names.
  return "?";
}

// The order of the reads is the input format: kind, then target, then length or direction.
// Changing it gives saved inputs another meaning.
Event EventReader::Next() {
  Event event;
  event.kind = KindOf(Byte());
  switch (event.kind) {
    case EventKind::TypeUtf8: {
      event.target = Pick('1', kFieldCount);
      std::size_t length = Byte();
      std::string bytes;
      // The length byte allows up to 255 bytes, and input that ends early just shortens the text.
      // The bytes are gathered before conversion because one character may span several of them.
      for (std::size_t i = 0; i < length && !AtEnd(); ++i) bytes.push_back(static_cast<char>(Byte()));
      event.text = text::FromUtf8(bytes);
      break;
    }
    case EventKind::TypeUtf16: {
      event.target = Pick('1', kFieldCount);
      std::size_t length = Byte();
      // The length counts UTF-16 units here, so 255 units take 510 bytes. The end is tested once
      // per unit, before its low byte.
      for (std::size_t i = 0; i < length && !AtEnd(); ++i) {
        auto low = static_cast<unsigned>(Byte());
        // Separate statements fix the order of the two reads, which a single expression with |
        // would leave open. The bytes 0x41 and 0x00 give 'A'; unpaired surrogates can also arise.
        auto high = static_cast<unsigned>(Byte());
        event.text.push_back(static_cast<char16_t>(low | (high << 8)));
      }
      break;
    }
    case EventKind::MoveFocus: event.target = Pick('0', kFocusTargetCount); break;
    case EventKind::Step:
      event.target = Pick('1', kSpinEditCount);
      // Only the lowest bit counts, so the character '1' (0x31) steps up and '0' (0x30) steps
      // down.
      event.up = (Byte() & 1) != 0;
      break;
    case EventKind::Choose: event.target = Pick('0', kListItemCount); break;
    case EventKind::ClickButton: event.target = Pick('1', kButtonCount); break;
    case EventKind::ClickMenuItem: event.target = Pick('1', kMenuItemCount); break;
    // One byte gives 0 to 255 ticks, and zero is a valid count.
    case EventKind::Ticks: event.count = Byte(); break;
    case EventKind::ToggleFailingCall: event.target = Pick('1', kFailingCallCount); break;
    case EventKind::PressEnter:
    case EventKind::Tick:
    case EventKind::TrayDoubleClick:
    // These kinds have no operands, so the next byte already begins another event.
    case EventKind::ToggleDesktopShell: break;
  }
  return event;
}

}  // namespace fuzz
