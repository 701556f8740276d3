/*
 * Calls Blink on the FoodBox's mesh renderer every half second. A missing box or renderer is
 * logged on waking but does not stop the timer; Blink is then handed a null pointer.
 */
#include "game/tasks/FoodItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "game/tasks/TaskHelpers.h"

namespace game {

void FoodItem::OnWake() {
  if (!FoodBox || !FoodBox->GetComponent<eng::MeshRenderer>())
    log().Info(Where() + ": field 'FoodBox' has no mesh renderer; nothing blinks");
}

void FoodItem::OnStart() {
  InvokeRepeating("blinking", 0.5, 0.5);
}

void FoodItem::blinking() {
  Blink(FoodBox ? FoodBox->GetComponent<eng::MeshRenderer>() : nullptr);
}

}  // namespace game
