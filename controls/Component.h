// SPDX-License-Identifier: MIT
#pragma once
// The base of every control: a named object owned by its form, holding its
// own state, mirrored by an optional platform peer. With no peer a component
// runs headless.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Description.h"
#include "os/OperatingSystem.h"

namespace controls {

class Component;
class ComponentVisitor;
class Control;
class Form;
class Platform;

// What changed on a component; a peer re-reads that part of its owner.
enum class Property {
  Caption,
  Text,
  Visible,
  Enabled,
  Items,
  ItemIndex,
  Hint,
  Icon,
  TimerState,  // Enabled or Interval of a timer
  ActivePage,
  Focus,
  Default,  // whether a button is the one Enter presses now (Button::AnswersEnter)
  AccessibleName,  // what assistive technology calls the control (AnnouncedName)
  AccessibleDescription,
  Announcement,  // a form has something to say to assistive technology (Form::Announcement)
};

// The platform's half of a component. It mirrors the owner's state natively
// and reports the user's actions back by calling the owner's methods.
class ComponentPeer {
 public:
  virtual ~ComponentPeer() = default;
  virtual void Changed(Property) {}
  virtual os::WindowHandle Handle() const { return os::kNoWindow; }
};

// A notification with no arguments; it starts as a do-nothing handler so
// that raising an event never meets an empty target.
using NotifyEvent = std::function<void()>;
inline NotifyEvent DoNothing() {
  return [] {};
}

// A colour as the window description writes it: 0x00BBGGRR. Style files
// write theirs the other way round (RgbColour); the two never mix.
struct BgrColour {
  std::uint32_t value = 0;
  bool operator==(const BgrColour&) const = default;
};

struct Font {
  String name;
  int height = 0;  // negative: character height in pixels
  bool bold = false;
  std::optional<BgrColour> color;  // none (clNone): the default text colour
};

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// An image resource of the program, named as in its resources.
struct Icon {
  String resourceName;
  bool operator==(const Icon&) const = default;
};

class Component {
 public:
  explicit Component(Form* owner) : owner_(owner) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const String& Name() const { return name_; }
  void SetName(const String& name) { name_ = name; }
  Form* Owner() const { return owner_; }
  virtual std::string KindName() const = 0;
  // Hands the component to the visitor's function for its own kind.
  virtual void Accept(ComponentVisitor& visitor) = 0;
  // Asks the platform for the native peer of this kind; null where the kind
  // has none.
  virtual std::unique_ptr<ComponentPeer> CreatePeer(Platform& platform) = 0;

  ComponentPeer* Peer() const { return peer_.get(); }
  void AttachPeer(std::unique_ptr<ComponentPeer> peer) { peer_ = std::move(peer); }
  void DetachPeer() { peer_.reset(); }

  // Applies one property of the window description; false when the key is
  // not one this kind knows.
  virtual bool LoadProperty(const std::string& key, const DescriptionValue& value);
  // Called once every component of the form is loaded, to resolve names.
  virtual void Loaded() {}

 protected:
  void Changed(Property property) const {
    if (peer_) peer_->Changed(property);
  }
  // Sets a field from code and tells the peer, unless nothing changes.
  template <class T>
  void Assign(T& field, const T& value, Property property) {
    if (field == value) return;
    field = value;
    Changed(property);
  }
  // Binds an event named in the description to a handler of the owner form.
  void LoadEvent(const DescriptionValue& value, NotifyEvent& event);
  // Runs an event's handler; an error it raises goes to the application's
  // default handler (an error box), and the program goes on.
  void Raise(const NotifyEvent& event) const;

 private:
  String name_;
  Form* owner_;
  std::unique_ptr<ComponentPeer> peer_;
};

// A component with a place on the window.
class Control : public Component {
 public:
  using Component::Component;

  Control* Parent() const { return parent_; }
  void SetParent(Control* parent) { parent_ = parent; }
  const std::vector<Control*>& Children() const { return children_; }
  void AddChild(Control* child) { children_.push_back(child); }

  const Bounds& BoundsRect() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int TabOrder() const { return tabOrder_; }
  const String& Hint() const { return hint_; }

  // The name assistive technology (a screen reader) gives the control where
  // nothing it shows says what it is: a field, a list, a display. Empty: the
  // platform's own name stands, a button's caption for one. It changes
  // nothing the window shows.
  const String& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const String& name);
  // What assistive technology announces: the accessible name, to which a
  // control that shows a changing text adds that text; empty where the
  // platform's own name stands.
  virtual String AnnouncedName() const { return accessibleName_; }
  // What assistive technology reads of the control on request (a screen
  // reader's "where am I"), beyond its name; empty for nothing. Peers make it
  // current whenever it is read without announcing each change of it.
  const String& AccessibleDescription() const { return accessibleDescription_; }
  void SetAccessibleDescription(const String& description);
  // Kept out of what assistive technology reads (a label whose words other
  // controls already carry in their names). Read when the peer is made.
  bool AccessibleHidden() const { return accessibleHidden_; }
  void SetAccessibleHidden(bool hidden) { accessibleHidden_ = hidden; }
  // A control that takes no input but that the keyboard stops at, so that a
  // screen reader reads it in the Tab order. Read when the peer is made.
  bool ReadingStop() const { return readingStop_; }
  void SetReadingStop(bool stop) { readingStop_ = stop; }

  // The parent's font with whatever the description sets on this control.
  Font EffectiveFont() const;

  // Whether Tab stops at the control: one the user types into, chooses from
  // or presses, or one marked as a stop for reading (ReadingStop); other
  // labels and containers are passed through.
  virtual bool IsTabStop() const { return readingStop_; }
  // Whether the keyboard focus can be here now: the control and every
  // control it sits in are visible and enabled, and each page it sits on is
  // the one its page control shows.
  bool CanFocus() const;
  // Whether `container` holds this control, directly or further out.
  bool IsInside(const Control* container) const;
  // Whether this control shows `child` now (a page control shows its
  // active page only).
  virtual bool ShowsChild(const Control& child) const {
    (void)child;
    return true;
  }

  // Focus: the platform reports the user's moves; code may move it too.
  bool Focused() const;
  void SetFocus();
  // The control lost the keyboard focus.
  virtual void FocusLost() {}

  bool LoadProperty(const std::string& key, const DescriptionValue& value) override;

 private:
  std::optional<String> fontName_;
  std::optional<int> fontHeight_;
  std::optional<bool> fontBold_;
  std::optional<std::optional<BgrColour>> fontColor_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  Bounds bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  int tabOrder_ = -1;
  String hint_;
  String accessibleName_;
  String accessibleDescription_;
  bool accessibleHidden_ = false;
  bool readingStop_ = false;
};

// A kind's own properties of the window description, each key with what
// applies its value. Each kind's LoadProperty looks its key up here and hands
// any other key to the kind it is made from.
template <class T>
class PropertyTable {
 public:
  struct Entry {
    std::string_view key;
    void (*apply)(T& component, const DescriptionValue& value);
  };
  PropertyTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  // False when the key is not in the table.
  bool Load(T& component, const std::string& key, const DescriptionValue& value) const {
    for (const Entry& entry : entries_) {
      if (entry.key == key) {
        entry.apply(component, value);
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace controls
