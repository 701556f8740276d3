// One objective of the objective display: its kind and the objects that belong to it.
#pragma once

#include <tuple>
#include <vector>

#include "engine/core/Codec.h"
#include "game/missions/AssociatedObject.h"
#include "game/missions/ObjectiveTypes.h"

namespace game {

struct Objective {
  ObjectiveTypes type = ObjectiveTypes::Secure;
  std::vector<AssociatedObject> AsociatedObjects;
};

}  // namespace game

template <>
struct eng::RecordFields<game::Objective> {
  static constexpr auto fields =
      std::make_tuple(eng::RecordField{"type", &game::Objective::type},
                      eng::RecordField{"AsociatedObjects", &game::Objective::AsociatedObjects});
};
