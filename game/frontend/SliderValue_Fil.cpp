/*
 * Empties an image's fill on start and on disable, then raises it each frame by deltaTime times
 * speed until it reaches the fill recorded at wake.
 */
#include "game/frontend/SliderValue_Fil.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"

namespace game {

void SliderValue_Fil::OnWake() {
  eng::Image* image = GetComponent<eng::Image>();
  if (!image) {
    log().Info(Where() + ": no Image on the object");
    return;
  }
  img = image->HandleAs<eng::Image>();
  // Must be read before OnStart sets the fill to zero, or the bar would have no target to grow to.
  _maxvalue = image->fillAmount;
}

void SliderValue_Fil::OnStart() {
  if (eng::Image* image = img.get()) image->SetFillAmount(0.0f);
}

void SliderValue_Fil::OnDisable() {
  if (eng::Image* image = img.get()) image->SetFillAmount(0.0f);
}

void SliderValue_Fil::OnUpdate() {
  eng::Image* image = img.get();
  if (image && image->fillAmount < _maxvalue)
    image->SetFillAmount(image->fillAmount + static_cast<float>(world().time().deltaTime) * speed);
}

}  // namespace game
