#include "game/tasks/Walk_Handler.h"

namespace game {

bool Walk_Handler::IsMove = false;

}  // namespace game
