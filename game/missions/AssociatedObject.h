// A scene object that belongs to an objective of the objective display.
#pragma once

#include <tuple>

#include "engine/core/Codec.h"
#include "engine/core/Handle.h"

namespace game {

struct AssociatedObject {
  bool DisableOnNext = false;  // hidden once the display moves on from its objective
  eng::ObjectHandle AObject;
};

}  // namespace game

template <>
struct eng::RecordFields<game::AssociatedObject> {
  static constexpr auto fields =
      std::make_tuple(eng::RecordField{"DisableOnNext", &game::AssociatedObject::DisableOnNext},
                      eng::RecordField{"AObject", &game::AssociatedObject::AObject});
};
