/*
 * OnEnable starts the removal routine and OnStart the repeating flip, and the two run side by side
 * until Water_Off cancels the flip and destroys the object. A missing sprite renderer stops only
 * the flicker, not the removal.
 */
#include "game/tasks/WaterSplashing.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/world/World.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

void WaterSplashing::OnEnable() {
  StartRoutine(Water_Off(), "Water_Off");
}

void WaterSplashing::OnStart() {
  auto* sprite = object().GetComponent<eng::SpriteRenderer>();
  if (!sprite)
    ReportField(*this, "no SpriteRenderer on its own object; the splash does not flicker");
  watersprite =
      sprite ? sprite->HandleAs<eng::SpriteRenderer>() : eng::Handle<eng::SpriteRenderer>();
  InvokeRepeating("splashing", 0.1, 0.1);
}

eng::Routine WaterSplashing::Water_Off() {
  co_await eng::WaitSeconds{4.0};
  CancelInvoke("splashing");
  world().Destroy(object());
}

void WaterSplashing::splashing() {
  if (watersprite) watersprite->flipX = !watersprite->flipX;
}

}  // namespace game
