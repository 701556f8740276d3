/*
 * Applies the horizontal axis to its own rotation and the vertical axis to an offset shared
 * through a static member of ThirdPersonCamera.
 */
#include "game/tasks/PlayerCamRotation.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/kits/ThirdPersonCamera.h"
#include "engine/world/World.h"

namespace game {

void PlayerCamRotation::OnUpdate() {
  eng::Input& in = world().input();
  eng::Transform& t = transform();
  t.RotateAround(t.position(), glm::vec3(0, 1, 0), in.GetAxis("Mouse X") * rotationSpeed);

  float& offset = eng::ThirdPersonCamera::verticalLookOffset;
  if (offset >= -MinY && offset <= MaxY) offset += in.GetAxis("Mouse Y") * -10.0f;
  // Limits after adding: with the defaults the range is 10 to 40, so 12 moved by -5 gives 7 and is
  // set to 10.
  if (offset >= MaxY) offset = MaxY;
  if (offset <= -MinY) offset = -MinY;

  const glm::vec3 e = t.eulerAngles();
  t.SetEulerAngles(glm::vec3(e.x, e.y, 0.0f));
}

}  // namespace game
