// SPDX-License-Identifier: MIT
#include "controls/Form.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>

#include "controls/Application.h"
#include "controls/ComponentVisitor.h"
#include "controls/Kinds.h"
#include "controls/Platform.h"

namespace controls {

void Form::Accept(ComponentVisitor& visitor) { visitor.Visit(*this); }
std::unique_ptr<ComponentPeer> Form::CreatePeer(Platform& platform) { return platform.CreateFormPeer(*this); }

namespace {

using Factory = std::function<std::unique_ptr<Component>(Form*)>;

template <class T>
Factory Make() {
  return [](Form* owner) { return std::make_unique<T>(owner); };
}

// The kinds a description may name inside its form, each under its own
// KindName.
const std::map<std::string, Factory>& Factories() {
  static const std::map<std::string, Factory> factories = [] {
    std::map<std::string, Factory> made;
#define CONTROLS_ADD_FACTORY(Kind) made.emplace(Kind(nullptr).KindName(), Make<Kind>());
    CONTROLS_HELD_KINDS(CONTROLS_ADD_FACTORY)
#undef CONTROLS_ADD_FACTORY
    return made;
  }();
  return factories;
}

[[noreturn]] void Fail(const ObjectDescription& object, const std::string& what) {
  throw DescriptionError(what, object.line);
}

// Every name a form's position and border may take; the window keeps only
// whether it is centred and whether its border is fixed.
enum class Position { Designed, Default, DefaultPosOnly, DefaultSizeOnly, ScreenCenter, DesktopCenter, MainFormCenter,
                      OwnerFormCenter };
constexpr EnumName<Position> kPositions[] = {
    {u"poDesigned", Position::Designed},           {u"poDefault", Position::Default},
    {u"poDefaultPosOnly", Position::DefaultPosOnly}, {u"poDefaultSizeOnly", Position::DefaultSizeOnly},
    {u"poScreenCenter", Position::ScreenCenter},   {u"poDesktopCenter", Position::DesktopCenter},
    {u"poMainFormCenter", Position::MainFormCenter}, {u"poOwnerFormCenter", Position::OwnerFormCenter},
};
enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
constexpr EnumName<BorderStyle> kBorderStyles[] = {
    {u"bsNone", BorderStyle::None},         {u"bsSingle", BorderStyle::Single},
    {u"bsSizeable", BorderStyle::Sizeable}, {u"bsDialog", BorderStyle::Dialog},
    {u"bsToolWindow", BorderStyle::ToolWindow}, {u"bsSizeToolWin", BorderStyle::SizeToolWin},
};
enum class BorderIcon { SystemMenu, Minimize, Maximize, Help };
constexpr EnumName<BorderIcon> kBorderIcons[] = {
    {u"biSystemMenu", BorderIcon::SystemMenu}, {u"biMinimize", BorderIcon::Minimize},
    {u"biMaximize", BorderIcon::Maximize},     {u"biHelp", BorderIcon::Help},
};

}  // namespace

Form::Form(Application& application) : Control(this), application_(application) {
  // A form is hidden until the application shows it.
  SetVisible(false);
}

Form::~Form() {
  // Peers go first, children before parents, so no native object outlives
  // the one it sits in.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->DetachPeer();
  DetachPeer();
}

void Form::SetCaption(const String& caption) {
  Assign(caption_, caption, Property::Caption);
}

Component* Form::FindComponent(const String& name) const {
  for (const auto& component : components_) {
    if (component->Name() == name) return component.get();
  }
  return nullptr;
}

void Form::Create(const std::string& descriptionUtf8) {
  ObjectDescription root = ParseDescription(descriptionUtf8);
  if (root.kind != ClassName()) Fail(root, "the root object is a " + root.kind + ", not a " + ClassName());
  SetName(root.name);
  for (const ObjectDescription& child : root.children) LoadObject(child, this, this);
  ApplyProperties(*this, root);
  Loaded();
  for (const auto& component : components_) component->Loaded();
  AttachPeers();
  enterButtonTold_ = EnterButton();
  Raise(OnCreate);
}

void Form::LoadObject(const ObjectDescription& description, Control* parent, Component* container) {
  auto factory = Factories().find(description.kind);
  if (factory == Factories().end()) Fail(description, "unknown kind " + description.kind);
  if (FindComponent(description.name) != nullptr) Fail(description, "a second " + text::ToUtf8(description.name));
  std::unique_ptr<Component> component = factory->second(this);
  Component* raw = component.get();
  raw->SetName(description.name);
  components_.push_back(std::move(component));

  auto* control = As<Control>(raw);
  if (control != nullptr) {
    if (As<Control>(container) != parent) Fail(description, "a control inside a menu");
    // A page exists only as a page of a page control; the window names its
    // first page through the page control.
    if (As<TabSheet>(control) != nullptr && As<PageControl>(parent) == nullptr) {
      Fail(description, "a tab sheet outside a page control");
    }
    control->SetParent(parent);
    parent->AddChild(control);
  } else if (auto* item = As<MenuItem>(raw)) {
    auto* menu = As<PopupMenu>(container);
    if (menu == nullptr) Fail(description, "a menu item outside a popup menu");
    menu->AddItem(item);
  } else if (container != this) {
    Fail(description, "a " + description.kind + " must belong to the form itself");
  }
  ApplyProperties(*raw, description);
  for (const ObjectDescription& child : description.children) {
    LoadObject(child, control != nullptr ? control : parent, raw);
  }
}

void Form::ApplyProperties(Component& component, const ObjectDescription& description) {
  for (const DescriptionProperty& property : description.properties) {
    bool known = false;
    try {
      known = component.LoadProperty(property.key, property.value);
    } catch (const DescriptionError& error) {
      throw error.AtLine(property.line);
    }
    if (!known) throw DescriptionError("unknown property " + property.key + " of a " + description.kind, property.line);
  }
}

void Form::AttachPeers() {
  Platform& platform = application_.GetPlatform();
  AttachPeer(CreatePeer(platform));
  for (const auto& component : components_) component->AttachPeer(component->CreatePeer(platform));
}

void Form::FocusControl(Control* control) {
  if (activeControl_ == control) return;
  FocusMoved(control);
  Changed(Property::Focus);
}

void Form::FocusMoved(Control* control) {
  if (activeControl_ == control) return;
  Control* previous = activeControl_;
  activeControl_ = control;
  if (previous != nullptr) previous->FocusLost();
  EnterButtonMayHaveChanged();
}

void Form::TurnPage(bool forward) {
  PageControl* pages = nullptr;
  for (Control* control = activeControl_; control != nullptr && pages == nullptr; control = control->Parent()) {
    pages = As<PageControl>(control);
  }
  for (auto it = components_.begin(); it != components_.end() && pages == nullptr; ++it) pages = As<PageControl>(it->get());
  if (pages != nullptr) pages->SelectNextPage(forward);
}

Button* Form::EnterButton() const {
  auto* focused = As<Button>(activeControl_);
  if (focused != nullptr && focused->CanFocus()) return focused;
  return DefaultButton();
}

Button* Form::DefaultButton() const {
  for (const auto& component : components_) {
    auto* button = As<Button>(component.get());
    if (button != nullptr && button->Default() && button->CanFocus()) return button;
  }
  return nullptr;
}

void Form::PressEnter() {
  if (Button* button = EnterButton()) button->Click();
}

void Form::EnterButtonMayHaveChanged() {
  const Button* now = EnterButton();
  if (now == enterButtonTold_) return;
  const Button* before = enterButtonTold_;
  enterButtonTold_ = now;
  for (const auto& component : components_) {
    auto* button = As<Button>(component.get());
    if (button != nullptr && (button == before || button == now)) button->EnterStateChanged();
  }
}

std::vector<Control*> ChildrenInTabOrder(const Control& parent) {
  std::vector<Control*> children = parent.Children();
  // A control without a tab order (-1) comes after every ordered one.
  auto key = [](const Control* c) { return c->TabOrder() < 0 ? std::numeric_limits<int>::max() : c->TabOrder(); };
  std::stable_sort(children.begin(), children.end(),
                   [&key](const Control* a, const Control* b) { return key(a) < key(b); });
  return children;
}

std::vector<Control*> Form::TabOrderChain() const {
  std::vector<Control*> chain;
  auto visit = [&chain](auto& self, const Control& parent) -> void {
    for (Control* child : ChildrenInTabOrder(parent)) {
      if (child->IsTabStop()) chain.push_back(child);
      self(self, *child);
    }
  };
  visit(visit, *this);
  return chain;
}

Control* Form::NextTabStop(bool forward) const {
  std::vector<Control*> chain = TabOrderChain();
  if (chain.empty()) return nullptr;
  const auto count = static_cast<std::ptrdiff_t>(chain.size());
  std::ptrdiff_t at = std::find(chain.begin(), chain.end(), activeControl_) - chain.begin();
  if (at == count) at = forward ? -1 : count;  // from nowhere: the first or the last
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    std::ptrdiff_t index = ((at + (forward ? step : -step)) % count + count) % count;
    Control* candidate = chain[static_cast<std::size_t>(index)];
    if (candidate->CanFocus()) return candidate;
  }
  return nullptr;
}

void Form::Announce(const String& message) {
  announcement_ = message;
  Changed(Property::Announcement);
}

void Form::Show() { SetVisible(true); }

void Form::Close() {
  SetVisible(false);
  application_.FormClosed(*this);
}

bool Form::LoadProperty(const std::string& key, const DescriptionValue& value) {
  static const PropertyTable<Form> properties = {
      {"Caption", [](Form& f, const DescriptionValue& v) { f.caption_ = ReadString(v); }},
      {"ClientWidth", [](Form& f, const DescriptionValue& v) { f.clientWidth_ = ReadInt(v); }},
      {"ClientHeight", [](Form& f, const DescriptionValue& v) { f.clientHeight_ = ReadInt(v); }},
      {"PixelsPerInch", [](Form& f, const DescriptionValue& v) { f.pixelsPerInch_ = ReadInt(v); }},
      {"Position",
       [](Form& f, const DescriptionValue& v) {
         const Position position = ReadEnum(v, kPositions);
         f.centred_ = position == Position::DesktopCenter || position == Position::ScreenCenter;
       }},
      {"BorderStyle",
       [](Form& f, const DescriptionValue& v) { f.fixedBorder_ = ReadEnum(v, kBorderStyles) == BorderStyle::Single; }},
      {"BorderIcons",
       [](Form& f, const DescriptionValue& v) {
         f.minimizeOnly_ = ReadSet(v, kBorderIcons) == std::vector<BorderIcon>{BorderIcon::Minimize};
       }},
      // The window uses the style's face colour.
      {"Color", [](Form&, const DescriptionValue&) {}},
      {"OnCreate", [](Form& f, const DescriptionValue& v) { f.LoadEvent(v, f.OnCreate); }},
  };
  return properties.Load(*this, key, value) || Control::LoadProperty(key, value);
}

}  // namespace controls
