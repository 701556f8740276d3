/*
 * Raises the fill amount of the image on its own object a little each frame until it is full, then
 * sets a flag that ends the work.
 */
#include "game/tasks/FillImage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "engine/world/World.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void FillImage::OnStart() {
  auto* image = object().GetComponent<eng::Image>();
  if (!image) ReportField(*this, "no Image on its own object");
  img = image ? image->HandleAs<eng::Image>() : eng::Handle<eng::Image>();
}

void FillImage::OnUpdate() {
  if (isFill || !img || img->fillAmount >= 1.0f) return;
  // With Speed 0.5, an empty image takes two seconds.
  img->SetFillAmount(img->fillAmount + static_cast<float>(world().time().deltaTime) * Speed);
  if (img->fillAmount == 1.0f) isFill = true;  // for good: a later reset does not refill
}

}  // namespace game
