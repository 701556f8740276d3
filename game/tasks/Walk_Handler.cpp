/*
 * Each frame that finds the shared flag set, hands this walker's target, speed and two object
 * lists to WalkStep.
 */
#include "game/tasks/Walk_Handler.h"

#include "game/tasks/HomeHelpers.h"

namespace game {

eng::Handle<Walk_Handler> Walk_Handler::instace;
bool Walk_Handler::IsMove = false;

void Walk_Handler::OnWake() {
  instace = HandleAs<Walk_Handler>();
  if (!target) ReportField(*this, "field 'target' is not set; the character walks on the spot");
}

void Walk_Handler::OnStart() {
  // Class-wide: one walker starting halts those already moving.
  IsMove = false;
}

void Walk_Handler::OnUpdate() {
  if (IsMove) WalkStep(*this, target, Speed, Obj_Active, ObjectDiactive);
}

}  // namespace game
