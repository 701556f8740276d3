/*
 * Looks up bikes by index and switches between them, recording the chosen index in current.
 */
#include "engine/kits/BikeSwitcher.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

SceneObject* BikeSwitcher::Bike(int index) const {
  if (index < 0 || index >= static_cast<int>(bikes.size())) return nullptr;
  return bikes[static_cast<std::size_t>(index)].get();
}

void BikeSwitcher::SwitchTo(int index) {
  // An empty handle inside the list fails here too, so a bad request cannot deactivate the bike in
  // use.
  if (!Bike(index)) {
    log().Info(Where() + ": no bike at index " + std::to_string(index) + " of field 'bikes'");
    return;
  }
  current = index;
  for (std::size_t i = 0; i < bikes.size(); ++i)
    if (bikes[i]) bikes[i]->SetActive(static_cast<int>(i) == index);
}

}  // namespace eng
