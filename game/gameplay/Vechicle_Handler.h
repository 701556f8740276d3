// A data-driven variant of the hub's vehicle switch: one record per vehicle index.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/Vechile_type.h"

namespace game {

class Vechicle_Handler : public eng::Component {
 public:
  std::vector<Vechile_type> vehicles;  // by vehicle index 0 to 4

  void OnWake() override;
  void OnStart() override;

  void vehicle_Active(bool active);

 private:
  const Vechile_type* Chosen() const;
};

}  // namespace game
