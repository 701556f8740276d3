/*
 * Fills an item's stat bars by initialising each stat in turn.
 */
#include "game/frontend/ItemAttributes.h"

namespace game {

void ItemAttributes::Init() {
  for (ItemStats& stat : itemsstats) stat.Init();
}

}  // namespace game
