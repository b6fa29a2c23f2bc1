// SPDX-License-Identifier: MIT
#pragma once
// The classes of every kind of component (KindList.h), the dispatch to a
// function for whatever kind a component is, and the typed lookup: a
// component as a given kind (or as a kind it is a special case of, so a spin
// edit is also an edit and every control a Control), or null.
#include <type_traits>

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/ComponentVisitor.h"
#include "controls/Containers.h"
#include "controls/Edit.h"
#include "controls/Form.h"
#include "controls/Label.h"
#include "controls/Menu.h"
#include "controls/SpinEdit.h"
#include "controls/Timer.h"
#include "controls/TrayIcon.h"

namespace controls {

// Calls one function template for whatever kind a component is.
template <class Function>
class KindDispatch final : public ComponentVisitor {
 public:
  explicit KindDispatch(Function& function) : function_(function) {}
#define CONTROLS_DISPATCH_VISIT(Kind) \
  void Visit(Kind& component) override { function_(component); }
  CONTROLS_EACH_KIND(CONTROLS_DISPATCH_VISIT)
#undef CONTROLS_DISPATCH_VISIT

 private:
  Function& function_;
};

// Runs `function(kind&)` with the component as its own, most derived kind.
template <class Function>
void VisitKind(Component& component, Function&& function) {
  KindDispatch<std::remove_reference_t<Function>> dispatch(function);
  component.Accept(dispatch);
}

template <class T>
T* As(Component* component) {
  T* result = nullptr;
  if (component == nullptr) return result;
  VisitKind(*component, [&result](auto& kind) {
    if constexpr (std::is_base_of_v<T, std::remove_reference_t<decltype(kind)>>) result = &kind;
  });
  return result;
}

}  // namespace controls
