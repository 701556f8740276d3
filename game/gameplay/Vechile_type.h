// One vehicle of the data-driven vehicle switch: parked model, rideable body, camera, controls.
#pragma once

#include <tuple>

#include "engine/core/Codec.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"

namespace game {

struct Vechile_type {
  eng::ObjectHandle dummyModel;  // under a parent object that must be active for it to show
  eng::ObjectHandle vehicleModel;
  eng::ObjectHandle vehicleCamera;
  eng::Handle<eng::Canvas> vehicleCanvas;
};

}  // namespace game

template <>
struct eng::RecordFields<game::Vechile_type> {
  static constexpr auto fields =
      std::make_tuple(eng::RecordField{"dummyModel", &game::Vechile_type::dummyModel},
                      eng::RecordField{"vehicleModel", &game::Vechile_type::vehicleModel},
                      eng::RecordField{"vehicleCamera", &game::Vechile_type::vehicleCamera},
                      eng::RecordField{"vehicleCanvas", &game::Vechile_type::vehicleCanvas});
};
