// One item of the item-selection carousel. Its name is also the name of its ownership key.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Handle.h"
#include "game/frontend/ItemStats.h"
#include "game/frontend/PriceAttributes.h"

namespace game {

struct ItemAttributes {
  std::string itemName;
  int itemIndex = 0;  // stored under "SelectedItem"; expected to equal the list position
  eng::ObjectHandle itemObject;
  std::vector<ItemStats> itemsstats;
  PriceAttributes itemPrice;

  // Fills every stat bar of the item.
  void Init();
};

}  // namespace game

template <>
struct eng::RecordFields<game::ItemAttributes> {
  static constexpr auto fields =
      std::make_tuple(eng::RecordField{"itemName", &game::ItemAttributes::itemName},
                      eng::RecordField{"itemIndex", &game::ItemAttributes::itemIndex},
                      eng::RecordField{"itemObject", &game::ItemAttributes::itemObject},
                      eng::RecordField{"itemsstats", &game::ItemAttributes::itemsstats},
                      eng::RecordField{"itemPrice", &game::ItemAttributes::itemPrice});
};
