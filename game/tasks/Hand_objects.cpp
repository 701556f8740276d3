/*
 * Publishes the holder through a static handle, which each waking holder overwrites.
 */
#include "game/tasks/Hand_objects.h"

namespace game {

eng::Handle<Hand_objects> Hand_objects::instance;

void Hand_objects::OnWake() {
  instance = HandleAs<Hand_objects>();
}

}  // namespace game
