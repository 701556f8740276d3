/*
 * Switches the backdrop object on and off as the component is enabled and disabled.
 */
#include "game/frontend/LiveMenuhandler.h"

#include "game/frontend/MenuHelpers.h"

namespace game {

void LiveMenuhandler::OnEnable() {
  SetActive(liveEnvironment, true);
}
void LiveMenuhandler::OnDisable() {
  SetActive(liveEnvironment, false);
}

}  // namespace game
