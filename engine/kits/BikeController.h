// The rideable scooters and heavy bike.
#pragma once

#include "engine/kits/ArcadeVehicle.h"

namespace eng {

class BikeController : public ArcadeVehicle {};

}  // namespace eng
