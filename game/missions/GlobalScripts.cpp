/*
 * Starts the objective display's level index at 0.
 */
#include "game/missions/GlobalScripts.h"

namespace game {

int GlobalScripts::CurrLevelIndex = 0;

}  // namespace game
