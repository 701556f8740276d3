// The rideable pizza van.
#pragma once

#include "engine/kits/ArcadeVehicle.h"

namespace eng {

class CarController : public ArcadeVehicle {};

}  // namespace eng
