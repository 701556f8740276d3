// The kind of a cooking step.
#pragma once

#include "engine/core/Codec.h"

namespace game {

enum class TaskType { Cutting = 0, Pouring = 1, Mixing = 2, Baking = 3, Grilling = 4 };

}  // namespace game

template <>
struct eng::EnumNames<game::TaskType> {
  static constexpr const char* names[] = {"Cutting", "Pouring", "Mixing", "Baking", "Grilling"};
};
