// A price of the item-selection screen in its three currencies.
#pragma once

#include <tuple>

#include "engine/core/Codec.h"

namespace game {

struct PriceAttributes {
  int cashValue = 0;
  int goldValue = 0;
  int gemsValue = 0;
};

}  // namespace game

template <>
struct eng::RecordFields<game::PriceAttributes> {
  static constexpr auto fields =
      std::make_tuple(eng::RecordField{"cashValue", &game::PriceAttributes::cashValue},
                      eng::RecordField{"goldValue", &game::PriceAttributes::goldValue},
                      eng::RecordField{"gemsValue", &game::PriceAttributes::gemsValue});
};
