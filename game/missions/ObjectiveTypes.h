// Kinds of objective of the objective display; only Kill changes behaviour (its associated
// objects count as enemies).
#pragma once

#include "engine/core/Codec.h"

namespace game {

enum class ObjectiveTypes : int { Secure = 0, Kill = 1, Rescue = 2 };

}  // namespace game

template <>
struct eng::EnumNames<game::ObjectiveTypes> {
  static constexpr const char* names[] = {"Secure", "Kill", "Rescue"};
};
