// Marks an object as a destination the HUD navigation markers may point at.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class NavigationTarget : public Component {};

}  // namespace eng
