// SPDX-License-Identifier: MIT
#pragma once
// One function per kind of component (KindList.h). Code that treats kinds
// differently (lookups by kind, the driver's property reader, the fuzzer)
// visits the component through VisitKind (Kinds.h) instead of testing casts
// in some order. Peers are not made this way: each component asks the
// platform for its own (Platform.h).
#include "controls/KindList.h"

namespace controls {

class ComponentVisitor {
 public:
  virtual ~ComponentVisitor() = default;
#define CONTROLS_DECLARE_VISIT(Kind) virtual void Visit(Kind& component) = 0;
  CONTROLS_EACH_KIND(CONTROLS_DECLARE_VISIT)
#undef CONTROLS_DECLARE_VISIT
};

}  // namespace controls
