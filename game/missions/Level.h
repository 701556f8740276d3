// The objectives of one level of the objective display, in play order.
#pragma once

#include <tuple>
#include <vector>

#include "engine/core/Codec.h"
#include "game/missions/Objective.h"

namespace game {

struct Level {
  std::vector<Objective> All;
};

}  // namespace game

template <>
struct eng::RecordFields<game::Level> {
  static constexpr auto fields = std::make_tuple(eng::RecordField{"All", &game::Level::All});
};
