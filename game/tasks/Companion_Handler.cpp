/*
 * Walks a companion one step per frame while a class-wide flag is set, with its own camera on and
 * the main camera's component disabled.
 */
#include "game/tasks/Companion_Handler.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/world/World.h"
#include "game/tasks/HomeHelpers.h"

namespace game {

eng::Handle<Companion_Handler> Companion_Handler::instace;
bool Companion_Handler::IsMove = false;

void Companion_Handler::OnWake() {
  instace = HandleAs<Companion_Handler>();
  if (!target) ReportField(*this, "field 'target' is not set; the companion walks on the spot");
}

void Companion_Handler::OnStart() {
  // The flag is static and would otherwise keep its value from an earlier scene; a value set
  // before this start is lost.
  IsMove = false;
}

void Companion_Handler::OnUpdate() {
  if (!IsMove) return;
  if (innercam) innercam->SetActive(true);
  if (eng::SceneObject* main = world().FindWithTag("MainCamera"))
    if (auto* cam = main->GetComponent<eng::Camera>()) cam->SetEnabled(false);
  WalkStep(*this, target, Speed, Obj_Active, ObjectDiactive);
}

}  // namespace game
